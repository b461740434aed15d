// Text-mode conversions: files that the system reads or writes "in text mode" keep CR LF line
// ends on disk and LF line ends in memory.
#pragma once

#include <string>
#include <string_view>

// Reading in text mode: every CR LF pair becomes one LF; a lone CR or LF is kept.
std::string TextModeFromDisk(std::string_view bytes);

// Writing in text mode: every LF becomes CR LF, also one that already follows a CR (a text
// that already holds CR LF gets CR CR LF, as the files on disk have always been written).
std::string TextModeToDisk(std::string_view text);
