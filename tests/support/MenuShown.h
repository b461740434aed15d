// Whether a menu of a menu bar is open on the screen, as the user sees it before typing an item's
// letter: the toolkit has mapped its window.
#pragma once

#include <dlfcn.h>

#include <cstddef>

#include <wx/menu.h>

inline bool AnyMenuShown(wxMenuBar* bar) {
  using Flag = int (*)(void*);
  static const auto mapped = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
  for (std::size_t i = 0; bar != nullptr && mapped != nullptr && i < bar->GetMenuCount(); ++i)
    if (mapped(bar->GetMenu(i)->m_menu)) return true;
  return false;
}
