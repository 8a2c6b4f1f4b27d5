// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptSyntax.h"

#include <charconv>
#include <cstdio>

namespace script {

namespace {

// "\r" counts as a blank too, so a carriage return between words does not become part of one.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Gives -1 for anything but a hex digit, which lets the caller test both digits before using them.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Gives the words in order, or nothing with the reason in error. Text that is empty or all blanks
// is no error and gives an empty list.
std::optional<std::vector<Word>> SplitWords(std::string_view text, std::string& error) {
    std::vector<Word> words;
    size_t i = 0;
    while (true) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i == text.size()) return words;
        Word word;
        // Outside quotes, characters are taken as they stand up to the next blank, so a backslash
        // or a quote inside such a word has no special meaning.
        if (text[i] != '"') {
            const size_t start = i;
            while (i < text.size() && !isBlank(text[i])) ++i;
            word.text = text.substr(start, i - start);
            words.push_back(std::move(word));
            continue;
        }
        // Remembered so that commands can insist on a string, and so that "" still counts as a
        // word.
        word.quoted = true;
        ++i;
        while (true) {
            if (i == text.size()) {
                error = "the quote is not closed";
                return std::nullopt;
            }
            const char c = text[i++];
            if (c == '"') break;
            if (c != '\\') {
                word.text += c;
                continue;
            }
            // A backslash at the very end gives '\0' here, which matches no case and is refused as
            // an unknown escape.
            const char e = i < text.size() ? text[i++] : '\0';
            switch (e) {
            case 'e': word.text += '\x1b'; break;
            case 'r': word.text += '\r'; break;
            case 'n': word.text += '\n'; break;
            case 't': word.text += '\t'; break;
            case '\\': word.text += '\\'; break;
            case '"': word.text += '"'; break;
            case 'x': {
                // Exactly two digits, so that "\x1bA" is ESC and "A".
                const int high = i < text.size() ? hexDigit(text[i]) : -1;
                const int low = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x needs two hex digits";
                    return std::nullopt;
                }
                // "\x1b" gives 1 * 16 + 11 = 27.
                word.text += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default: error = std::string("unknown escape \\") + e; return std::nullopt;
            }
        }
        // Refuses "ab"cd, which would otherwise become two words without a blank between them.
        if (i < text.size() && !isBlank(text[i])) {
            error = "a blank must follow the closing quote";
            return std::nullopt;
        }
        words.push_back(std::move(word));
    }
}

// Writes bytes with the escapes that SplitWords reads, so a string from a failure message can be
// pasted into a script. Bytes from 127 up become \xHH one by one, UTF-8 included.
std::string Quoted(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // Unsigned, because a plain char may be negative from 128 up, and the range test and the
        // hex output would then go wrong.
        const auto v = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (v == 0x1b) {
            out += "\\e";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (v < 32 || v >= 127) {
            // Room for the backslash, the "x", two digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", v);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The whole text must be one decimal number that fits an int: "12a", "+3", " 3" and an empty text
// give nothing. "-3" is accepted, so callers check the range.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits at the first comma: "3,7" gives row 3 and column 7, while "3,7,1" fails because "7,1" is
// no number. Whether the place is on the screen is left to the caller.
std::optional<std::pair<int, int>> Place(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto row = Number(text.substr(0, comma));
    const auto column = Number(text.substr(comma + 1));
    if (!row || !column) return std::nullopt;
    return std::pair{*row, *column};
}

}  // namespace script
