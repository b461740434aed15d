// The library's message hook.
#include "zeps/ZepsReport.h"

#include <utility>

namespace {
ZepsMessageHook& Hook() {
  static ZepsMessageHook hook;
  return hook;
}
}  // namespace

ZepsMessageHook SetZepsMessageHook(ZepsMessageHook hook) {
  return std::exchange(Hook(), std::move(hook));
}

void ZepsShowMessage(const std::string& text, const std::string& title) {
  if (Hook()) Hook()(text, title);
}
