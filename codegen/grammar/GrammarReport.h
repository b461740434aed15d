// How the grammar engine reports: one replaceable reporter with ReportMessage's levels (a
// level with the bit of value 4 is shown in the "Warning" box; level 0 notes never are).
#pragma once

#include <functional>
#include <string>

using GrammarReporter = std::function<void(int level, const std::string& text)>;

// Installs the reporter (an empty one restores the default) and returns the previous one.
GrammarReporter SetGrammarReporter(GrammarReporter reporter);

void GrammarReport(int level, const std::string& text);
