// How the lexer reports to the user: one replaceable reporter with ReportMessage's levels
// (only a level with the bit of value 4 is shown; level 0 notes are never shown).
#pragma once

#include <functional>
#include <string>

using SourceReporter = std::function<void(int level, const std::string& text)>;

// The reporter is CodegenServices::sourceReporter; the headless one writes shown levels to
// stderr and drops the rest.

void SourceReport(int level, const std::string& text);
