// How the grammar engine reports: one replaceable reporter with ReportMessage's levels (a
// level with the bit of value 4 is shown in the "Warning" box; level 0 notes never are).
#pragma once

#include <functional>
#include <string>

using GrammarReporter = std::function<void(int level, const std::string& text)>;

// The reporter is CodegenServices::grammarReporter.

void GrammarReport(int level, const std::string& text);
