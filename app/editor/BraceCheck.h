// The closing check of the inbuilt editor: whether the curly braces of a Java text pair up.
// Free of widgets so that it runs without a display.
#pragma once

#include <string_view>

// True when every "{" has a later "}" and every "}" an earlier "{". Braces inside string,
// character and text-block literals and inside comments do not count.
bool CurlyBracesMatch(std::string_view text);
