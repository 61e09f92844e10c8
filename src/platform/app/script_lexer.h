#pragma once

#include "platform/core/value.h"

#include <string>
#include <vector>

namespace sl {

// One word of a script line. `quoted` is set when any part of it was written in double quotes, so that
// "5" stays a string and "none" stays text.
struct ScriptToken {
    std::string text;
    bool quoted = false;
};

// Splits a line into words: blanks separate words, a `#` that begins a word ends the line, double quotes
// keep blanks inside a word (`\"` and `\\` escape within quotes), and so do the parentheses of a
// vector. False with a reason on an unclosed quote or vector.
bool TokenizeScriptLine(const std::string& line, std::vector<ScriptToken>& out, std::string& error);

// A value literal: an integer, a float (with a dot), true, false, a quoted string, none, or a vector
// (x, y) or (x, y, z).
bool ParseScriptValue(const ScriptToken& token, Value& out);

// Whole-number and decimal forms used for counts, seconds and seeds.
bool ParseScriptInt(const std::string& text, long long& out);
bool ParseScriptFloat(const std::string& text, double& out);  // integers are accepted too

}  // namespace sl
