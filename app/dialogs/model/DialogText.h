// Moving texts between the model and dialog controls: multi-line texts are kept with LF line
// ends, and a control's limit is applied when the text is stored (a GTK multi-line control
// does not enforce its maximum length while the user types or pastes).
#pragma once

#include <cstddef>
#include <string>

// The text a control shows: every CR dropped, so that CR LF and LF both end one line (the GTK
// text control takes LF line ends and would show a CR as a glyph).
std::string TextForControl(const std::string& stored);
// The text a control holds, as it is kept: every CR removed.
std::string TextFromControl(const std::string& shown);
// At most maxChars characters of text (UTF-8 sequences are never split).
std::string ClipText(const std::string& text, std::size_t maxChars);
// The number of characters (not bytes) of a UTF-8 text.
std::size_t CountChars(const std::string& text);
