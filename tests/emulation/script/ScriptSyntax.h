// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of one script line: bare words, and quoted strings with C-style
// escapes (see ScriptRunner.h for the format).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace script {

struct Word {
    std::string text;  // a quoted string without its quotes, escapes resolved
    bool quoted = false;
};

// The words of text; nothing, and why in error, when a quote is not closed
// or an escape is unknown.
std::optional<std::vector<Word>> SplitWords(std::string_view text, std::string& error);

// Bytes as a quoted string the way a script writes them, for messages.
std::string Quoted(std::string_view bytes);

// "ROW,COL" as two numbers.
std::optional<std::pair<int, int>> Place(std::string_view text);
// A whole decimal number.
std::optional<int> Number(std::string_view text);

}  // namespace script
