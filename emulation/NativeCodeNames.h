// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Native byte strings spelled by name, and read back: "Home Down×5 Right×10
// 'x'". A control code is its name (Home, Down, ...), an escape command "Esc"
// and its name (Esc TextColour(2), Esc InsertLines(1) with its argument), a
// run of printable ASCII one quoted word ('x'), any other byte Code9 (below
// 32) or Byte233; ×N repeats the word before it. Tests print decoder output
// so, and the dump tool writes it one word a line.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Spells bytes as they arrive in chunks: a command or a run cut by a chunk's
// end waits for the next one. Each finished word goes to the words given.
class NativeCodeSpeller {
public:
    // A printable run longer than longestText is spelled as several words.
    explicit NativeCodeSpeller(size_t longestText = std::numeric_limits<size_t>::max());
    void feed(std::string_view bytes, std::vector<std::string>& words);
    // What still waits: an unfinished command, the last word.
    void finish(std::vector<std::string>& words);

private:
    void code(std::string word, std::vector<std::string>& words);
    void flushWord(std::vector<std::string>& words);

    size_t longestText_;
    std::string cut_;  // the start of a command the next chunk completes
    std::string word_;
    bool wordIsText_ = false;
    size_t repeats_ = 0;
};

// The words of bytes joined by blanks; "(nothing)" for none.
std::string SpellNativeCodes(std::string_view bytes);

// The bytes a spelling stands for (the inverse of SpellNativeCodes; a quoted
// word ends at a quote followed by a blank, × or the end). Nothing, and why
// in error, for a word that is no name.
std::optional<std::string> ParseNativeCodes(std::string_view spelled, std::string* error = nullptr);
