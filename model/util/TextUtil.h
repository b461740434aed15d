// Small text conversions.
#pragma once

#include <string>

// A CR inserted before every LF (also before one that already follows a CR); empty for an
// empty text.
std::string ConvertLfToCrLf(const std::string& text);
// The text without any CR.
std::string StripCarriageReturns(const std::string& text);
// Every blank becomes '_' in place; null: nothing.
void ReplaceSpacesWithUnderscores(char* text);
void ReplaceSpacesWithUnderscores(std::string& text);
// The text cut to at most maxBytes bytes, never inside a UTF-8 character: a fixed-size field
// keeps whole characters only.
std::string CutToBytes(const std::string& text, std::size_t maxBytes);
// The five XML special characters replaced by their entities (attribute values and text).
std::string XmlEscape(const std::string& text);
