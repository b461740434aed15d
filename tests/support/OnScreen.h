// What the user sees on the screen, as the toolkit has it: a window mapped, a menu of a menu bar
// open (its window mapped), before the user reaches for it or types an item's letter.
#pragma once

#include <dlfcn.h>

#include <cstddef>

#include <wx/menu.h>
#include <wx/window.h>

// Whether the toolkit's widget is mapped (null: not).
inline bool IsWidgetMapped(void* widget) {
  using Flag = int (*)(void*);
  static const auto mapped = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
  return widget != nullptr && mapped != nullptr && mapped(widget) != 0;
}

inline bool IsMapped(wxWindow* window) { return window != nullptr && IsWidgetMapped(window->GetHandle()); }

inline bool AnyMenuShown(wxMenuBar* bar) {
  for (std::size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i)
    if (IsWidgetMapped(bar->GetMenu(i)->m_menu)) return true;
  return false;
}
