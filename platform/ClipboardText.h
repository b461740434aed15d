// The desktop's clipboard as the editors need it, without ever waiting on the program that owns
// it. The display server hands the clipboard's contents over from its owner, another program that
// may be slow, hung or gone; asking it and waiting for the answer, from a paint or a menu's
// update, freezes the window until the toolkit gives up. Here every question is sent and its
// answer comes later in the event loop; what the windows read meanwhile is the last answer.
#pragma once

#include <functional>
#include <optional>
#include <string>

// Whether the clipboard holds text, as last heard; never waits. The first call starts following
// the clipboard (the display server reports each change of its owner, and each change is asked
// about again); until the first answer comes it says no. Without the toolkit (no display) it
// says yes: a paste then simply finds nothing.
bool ClipboardHasText();

// changed runs, in the event loop, whenever the answer of ClipboardHasText changes; the id
// takes it back out.
int WatchClipboardText(std::function<void()> changed);
void UnwatchClipboardText(int id);

// Asks the clipboard for its text; done runs later, in the event loop, with the text or nothing
// (no owner, no text, or an owner that did not answer in time). Without the toolkit (no display)
// done runs at once, with nothing.
void RequestClipboardText(std::function<void(std::optional<std::string>)> done);
// The same for the primary selection (what is selected somewhere, pasted by the middle button).
void RequestPrimarySelectionText(std::function<void(std::optional<std::string>)> done);
