// The clipboard through the toolkit's own asynchronous requests (GTK's clipboard object, which the
// program has through wx). The functions are looked up at run time, so that this layer needs no
// toolkit to build and runs without a display.
#include "platform/ClipboardText.h"

#include <dlfcn.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace {

using Atom = void*;
using TargetsReceived = void (*)(void* clipboard, Atom* atoms, int count, void* data);
using TextReceived = void (*)(void* clipboard, const char* text, void* data);
using Callback = void (*)();

struct Toolkit {
  Atom (*internAtom)(const char*, int) = nullptr;
  void* (*displayGetDefault)() = nullptr;
  int (*supportsNotification)(void*) = nullptr;
  void* (*clipboardGet)(Atom) = nullptr;
  void (*requestTargets)(void*, TargetsReceived, void*) = nullptr;
  int (*targetsIncludeText)(Atom*, int) = nullptr;
  void (*requestText)(void*, TextReceived, void*) = nullptr;
  unsigned long (*connect)(void*, const char*, Callback, void*, void*, int) = nullptr;

  template <class F>
  static void Find(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }
  Toolkit() {
    Find(internAtom, "gdk_atom_intern");
    Find(displayGetDefault, "gdk_display_get_default");
    Find(supportsNotification, "gdk_display_supports_selection_notification");
    Find(clipboardGet, "gtk_clipboard_get");
    Find(requestTargets, "gtk_clipboard_request_targets");
    Find(targetsIncludeText, "gtk_targets_include_text");
    Find(requestText, "gtk_clipboard_request_text");
    Find(connect, "g_signal_connect_data");
  }
  bool Complete() const {
    return internAtom && displayGetDefault && supportsNotification && clipboardGet && requestTargets &&
           targetsIncludeText && requestText && connect;
  }
  // The selection's clipboard object; null without the toolkit or a display.
  void* Clipboard(const char* selection) const {
    if (!Complete() || displayGetDefault() == nullptr) return nullptr;
    return clipboardGet(internAtom(selection, 0));
  }
};

const Toolkit& GetToolkit() {
  static const Toolkit toolkit;
  return toolkit;
}

// What is known of the clipboard, and the question in flight.
struct State {
  void* clipboard = nullptr;
  bool started = false;
  bool notified = false;  // the display server reports the owner's changes
  bool hasText = false;
  bool asking = false;  // a question is in flight
  // Each question's number: only the answer to the last one counts, so that a new owner is asked
  // at once, without waiting for an old one that does not answer.
  std::uintptr_t question = 0;
  int nextId = 1;
  std::map<int, std::function<void()>> watchers;
};

State& GetState() {
  static State state;
  return state;
}

void Ask();

void OnTargets(void*, Atom* atoms, int count, void* question) {
  State& s = GetState();
  if (reinterpret_cast<std::uintptr_t>(question) != s.question) return;
  s.asking = false;
  const bool hasText = atoms != nullptr && count > 0 && GetToolkit().targetsIncludeText(atoms, count) != 0;
  const bool changed = hasText != s.hasText;
  s.hasText = hasText;
  if (!changed) return;
  // A watcher may take itself out while it runs.
  auto watchers = s.watchers;
  for (auto& [id, changedFn] : watchers)
    if (GetState().watchers.count(id)) changedFn();
}

void Ask() {
  State& s = GetState();
  s.asking = true;
  GetToolkit().requestTargets(s.clipboard, &OnTargets, reinterpret_cast<void*>(++s.question));
}

void OnOwnerChange(void*, void*, void*) { Ask(); }

// Starts following the clipboard; false without the toolkit.
bool Start() {
  State& s = GetState();
  if (!s.started) {
    s.started = true;
    const Toolkit& gtk = GetToolkit();
    s.clipboard = gtk.Clipboard("CLIPBOARD");
    if (s.clipboard == nullptr) return false;
    s.notified = gtk.supportsNotification(gtk.displayGetDefault()) != 0;
    if (s.notified)
      gtk.connect(s.clipboard, "owner-change", reinterpret_cast<Callback>(&OnOwnerChange), nullptr, nullptr, 0);
    Ask();
  }
  return s.clipboard != nullptr;
}

void OnText(void*, const char* text, void* data) {
  std::unique_ptr<std::function<void(std::optional<std::string>)>> done(
      static_cast<std::function<void(std::optional<std::string>)>*>(data));
  (*done)(text != nullptr ? std::optional<std::string>(text) : std::nullopt);
}

void RequestText(const char* selection, std::function<void(std::optional<std::string>)> done) {
  void* clipboard = GetToolkit().Clipboard(selection);
  if (clipboard == nullptr) {
    done(std::nullopt);
    return;
  }
  GetToolkit().requestText(clipboard, &OnText, new std::function<void(std::optional<std::string>)>(std::move(done)));
}

}  // namespace

bool ClipboardHasText() {
  if (!Start()) return true;
  State& s = GetState();
  // Without reports of the owner's changes, every look asks again (in the background).
  if (!s.notified && !s.asking) Ask();
  return s.hasText;
}

int WatchClipboardText(std::function<void()> changed) {
  State& s = GetState();
  const int id = s.nextId++;
  s.watchers[id] = std::move(changed);
  return id;
}

void UnwatchClipboardText(int id) { GetState().watchers.erase(id); }

void RequestClipboardText(std::function<void(std::optional<std::string>)> done) {
  RequestText("CLIPBOARD", std::move(done));
}

void RequestPrimarySelectionText(std::function<void(std::optional<std::string>)> done) {
  RequestText("PRIMARY", std::move(done));
}
