// The hook through which the library shows its few message boxes; the application
// installs a real message box, tests install a recorder.
#pragma once

#include <functional>
#include <string>

using ZepsMessageHook = std::function<void(const std::string& text, const std::string& title)>;

// Installs the hook and returns the previous one; an empty hook silences the library.
ZepsMessageHook SetZepsMessageHook(ZepsMessageHook hook);
void ZepsShowMessage(const std::string& text, const std::string& title);
