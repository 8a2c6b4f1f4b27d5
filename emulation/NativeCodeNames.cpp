// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/NativeCodeNames.h"

#include "runtime/text/NativeCodes.h"

#include <array>
#include <cctype>
#include <charconv>
#include <iterator>

namespace {

// Translates native byte strings into readable words and back, using the same name tables both
// ways, so renaming an entry changes writing and reading together. NativeCodeSpeller::feed keeps
// two things pending between calls: cut_, the start of an escape command, and word_ with repeats_,
// the last word, held back so that equal codes can be merged. finish has to follow the last chunk
// to release both. In the other direction ParseNativeCodes lets nextWord split the text and looks
// each word up with escapeBytes or wordBytes.
constexpr std::string_view kTimes = "\u00D7";  // the repeat sign
// Stands for an empty byte string, so that the spelling is never empty itself; wordBytes reads it
// back as no bytes.
constexpr std::string_view kNothing = "(nothing)";
constexpr std::string_view kEsc = "Esc";
// The printable ASCII range, both ends included. kFirstText also separates the Code names from the
// Byte names.
constexpr uint8_t kFirstText = 32, kLastText = 126;

// Used by two tables: in kControlNames code is the byte itself, in kEscapeNames the byte that
// follows kCtrlEscape.
struct ControlName {
    uint8_t code;
    std::string_view name;
};

// The kCtrlEscape entry serves reading, where wordBytes needs it for "Esc"; feed handles that byte
// before it would ask controlWord.
constexpr ControlName kControlNames[] = {
    {kCtrlBell, "Bell"},
    {kCtrlLeft, "Left"},
    {kCtrlDown, "Down"},
    {kCtrlClearEndOfWindow, "ClearEndOfWindow"},
    {kCtrlClearWindow, "ClearWindow"},
    {kCtrlReturn, "Return"},
    {kCtrlNormal, "Normal"},
    {kCtrlInverse, "Inverse"},
    {kCtrlReverse, "Reverse"},
    {kCtrlColumnOne, "ColumnOne"},
    {kCtrlDisplayMode0, "DisplayMode0"},
    {kCtrlDisplayMode1, "DisplayMode1"},
    {kCtrlScrollDown, "ScrollDown"},
    {kCtrlScrollUp, "ScrollUp"},
    {kCtrlHome, "Home"},
    {kCtrlClearLine, "ClearLine"},
    {kCtrlEscape, kEsc},
    {kCtrlRight, "Right"},
    {kCtrlClearEndOfLine, "ClearEndOfLine"},
    {kCtrlUp, "Up"},
    {kCtrlDisplayMode2, "DisplayMode2"},
};

// Escape commands that are a base plus an index.
struct IndexedName {
    // Both ends are included; the number in brackets is the distance from first, so first itself
    // is written with (0).
    uint8_t first, last;
    std::string_view name;
};

constexpr IndexedName kIndexedNames[] = {
    {kEscTextColour, kEscTextColourLast, "TextColour"},
    {kEscBackground, kEscBackgroundLast, "Background"},
    {kEscBorder, kEscBorderLast, "Border"},
};

constexpr ControlName kEscapeNames[] = {
    {kEscCursorEnd, "CursorEnd"}, {kEscLastColumn, "LastColumn"}, {kEscTab10, "Tab10"},
    {kEscTab20, "Tab20"},         {kEscTab40, "Tab40"},
};

// The screen commands from kEscFirstScreenCommand on; "+" marks an argument byte.
constexpr std::string_view kScreenCommandNames[] = {
    "InsertLines+",      "DeleteLines+", "InsertCells+",  "DeleteCells+", "EraseCells+",   "ScrollRegionUp+",
    "ScrollRegionDown+", "RegionTop+",   "RegionBottom+", "GotoLine+",    "GotoColumn+",   "UpBy+",
    "DownBy+",           "RightBy+",     "LeftBy+",       "TabForward+",  "TabBackward+",  "TabSet",
    "TabClear+",         "SaveCursor",   "RestoreCursor", "SaveScreen",   "RestoreScreen", "WrapMode+",
    "ReportCursor+",     "EraseBefore+", "FillWindow+",   "Rendition+",   "CharHigh+",     "CharMid+",
    "CharLow+"};
// screenName finds a name by its distance from the first command, so the table must have exactly
// one name per command, in code order.
static_assert(std::size(kScreenCommandNames) == kEscLastScreenCommand - kEscFirstScreenCommand + 1);

bool isScreenCommand(uint8_t c) { return c >= kEscFirstScreenCommand && c <= kEscLastScreenCommand; }
// c must be a screen command, as the subtraction is not checked here.
std::string_view screenName(uint8_t c) { return kScreenCommandNames[c - kEscFirstScreenCommand]; }
// The range test comes first because screenName may only be called for a screen command.
bool takesArgument(uint8_t c) { return isScreenCommand(c) && screenName(c).ends_with('+'); }
std::string_view withoutMark(std::string_view name) {
    return name.ends_with('+') ? name.substr(0, name.size() - 1) : name;
}

// Falls back to a number for a byte without a name: an unnamed 200 becomes "Byte200".
std::string controlWord(uint8_t v) {
    for (const ControlName& c : kControlNames)
        if (c.code == v) return std::string(c.name);
    return (v < kFirstText ? "Code" : "Byte") + std::to_string(v);
}

// The name of the escape command c, "" when it has none.
std::string escapeWord(uint8_t c) {
    for (const IndexedName& n : kIndexedNames)
        if (c >= n.first && c <= n.last) return std::string(n.name) + "(" + std::to_string(c - n.first) + ")";
    for (const ControlName& n : kEscapeNames)
        if (n.code == c) return std::string(n.name);
    // A command that takes an argument gets no name here, because its word is complete only with
    // the argument; feed and finish build that one themselves.
    if (isScreenCommand(c) && !takesArgument(c)) return std::string(screenName(c));
    return {};
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Accepts only a whole decimal number from 0 to most, most included. "12x", "-1", an empty text
// and a value too large for int are all refused.
std::optional<int> number(std::string_view text, int most) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < 0 || value > most)
        return std::nullopt;
    return value;
}

// The bytes after kCtrlEscape that an escape command's name stands for.
std::optional<std::string> escapeBytes(std::string_view word) {
    const size_t open = word.find('(');
    const std::string_view name = word.substr(0, open);
    std::optional<int> argument;
    if (open != std::string_view::npos) {
        if (!word.ends_with(')')) return std::nullopt;
        // For "InsertLines(3)" open is 11 and the size 14, so one character from position 12 is
        // read. Empty brackets give an empty text, which number refuses.
        argument = number(word.substr(open + 1, word.size() - open - 2), 255);
        if (!argument) return std::nullopt;
    }
    // The reverse of escapeWord: the argument is added to the first code. An index past the last
    // code matches nothing further down either and ends as no command.
    for (const IndexedName& n : kIndexedNames)
        if (name == n.name && argument && *argument <= n.last - n.first)
            return std::string(1, static_cast<char>(n.first + *argument));
    if (argument && open == std::string_view::npos) return std::nullopt;
    for (const ControlName& n : kEscapeNames)
        if (name == n.name && !argument) return std::string(1, static_cast<char>(n.code));
    // Counts in int, since a uint8_t counter would wrap and never finish if the last command were
    // 255.
    for (int c = kEscFirstScreenCommand; c <= kEscLastScreenCommand; ++c) {
        const auto command = static_cast<uint8_t>(c);
        if (withoutMark(screenName(command)) != name) continue;
        // A command without its argument is one whose argument was cut off.
        if (argument && !takesArgument(command)) return std::nullopt;
        std::string bytes(1, static_cast<char>(command));
        if (argument) bytes += static_cast<char>(*argument);
        return bytes;
    }
    return std::nullopt;
}

// The bytes of one word without Esc before it.
std::optional<std::string> wordBytes(std::string_view word) {
    // An empty string is a valid result here and differs from nullopt, which means an unknown
    // word.
    if (word == kNothing) return std::string();
    for (const ControlName& c : kControlNames)
        if (word == c.name) return std::string(1, static_cast<char>(c.code));
    // Code stops at 31, so "Code40" is refused, while Byte takes any value: "Byte5" and "Code5"
    // give the same byte.
    if (word.starts_with("Code"))
        if (auto v = number(word.substr(4), kFirstText - 1)) return std::string(1, static_cast<char>(*v));
    if (word.starts_with("Byte"))
        if (auto v = number(word.substr(4), 255)) return std::string(1, static_cast<char>(*v));
    return std::nullopt;
}

struct Word {
    std::string text;  // as written, without its repeat
    // Quoted text stands for its own characters and is not looked up, so 'Home' in quotes is four
    // letters.
    bool quoted = false;
    size_t repeats = 1;
};

// The next word of spelled from at on, moving at past it.
std::optional<Word> nextWord(std::string_view spelled, size_t& at, std::string* error) {
    Word word;
    size_t end;
    // Reads at without a check, so the caller must have skipped the blanks and made sure that text
    // is left.
    if (spelled[at] == '\'') {
        // A quote inside the text does not end it unless a blank, the repeat sign or the end
        // follows, so 'it's' is read as one word, it's.
        end = at + 1;
        while (end < spelled.size() &&
               !(spelled[end] == '\'' && (end + 1 == spelled.size() || isBlank(spelled[end + 1]) ||
                                          spelled.substr(end + 1).starts_with(kTimes))))
            ++end;
        if (end == spelled.size()) {
            if (error) *error = "unterminated quote in \"" + std::string(spelled.substr(at)) + "\"";
            return std::nullopt;
        }
        word.text = spelled.substr(at + 1, end - at - 1);
        word.quoted = true;
        ++end;
    } else {
        end = at;
        while (end < spelled.size() && !isBlank(spelled[end]) && !spelled.substr(end).starts_with(kTimes)) ++end;
        word.text = spelled.substr(at, end - at);
    }
    // The repeat sign must touch its word. It takes more than one byte in UTF-8, hence the step by
    // kTimes.size().
    if (spelled.substr(end).starts_with(kTimes)) {
        size_t digits = end + kTimes.size();
        while (digits < spelled.size() && !isBlank(spelled[digits])) ++digits;
        // Limits a repeat to 1048576, so that a few characters of input cannot ask for an enormous
        // result; zero is refused below.
        const auto count = number(spelled.substr(end + kTimes.size(), digits - end - kTimes.size()), 1 << 20);
        if (!count || *count < 1) {
            if (error) *error = "bad repeat in \"" + std::string(spelled.substr(at, digits - at)) + "\"";
            return std::nullopt;
        }
        word.repeats = static_cast<size_t>(*count);
        end = digits;
    }
    // Moved only on success; after an error at still points to the start of the bad word.
    at = end;
    return word;
}

}  // namespace

// A text word holds at least one character, so a limit of 0 is taken as 1.
NativeCodeSpeller::NativeCodeSpeller(size_t longestText) : longestText_(longestText == 0 ? 1 : longestText) {}

// Reads byte by byte, with i advanced in the branches and not in the loop header, because one
// branch has to look at the same byte twice.
void NativeCodeSpeller::feed(std::string_view bytes, std::vector<std::string>& words) {
    for (size_t i = 0; i < bytes.size();) {
        const auto v = static_cast<uint8_t>(bytes[i]);
        if (!cut_.empty()) {
            // cut_ holds either Esc alone, and then v is the command, or Esc and a command, and
            // then v is its argument whatever its value. This lets a command be split between
            // chunks at either point.
            const auto command = static_cast<uint8_t>(cut_.size() > 1 ? cut_[1] : v);
            if (cut_.size() == 2) {  // the argument
                code(std::string(kEsc) + " " + std::string(withoutMark(screenName(command))) + "(" + std::to_string(v) +
                         ")",
                     words);
                cut_.clear();
                ++i;
            } else if (takesArgument(command)) {
                cut_ += static_cast<char>(v);
                ++i;
            } else if (std::string name = escapeWord(command); !name.empty()) {
                code(std::string(kEsc) + " " + name, words);
                cut_.clear();
                ++i;
            } else {
                // No command: Esc is a word of its own, and v is read anew.
                code(std::string(kEsc), words);
                // i stays where it is, so cut_ must be emptied here, or the loop would meet the
                // same byte in the same state forever.
                cut_.clear();
            }
            continue;
        }
        ++i;
        if (v >= kFirstText && v <= kLastText) {
            // Text begins a new word after a code or when the current one is full: with a limit of
            // 3, abcdefg becomes 'abc' 'def' 'g'.
            if (!wordIsText_ || word_.size() >= longestText_) {
                flushWord(words);
                wordIsText_ = true;
                repeats_ = 1;
            }
            word_ += static_cast<char>(v);
        } else if (v == kCtrlEscape) {
            // The word held so far is not flushed yet, since the coming command may equal it and
            // only raise its count.
            cut_ = static_cast<char>(v);
        } else {
            code(controlWord(v), words);
        }
    }
}

// Spells a command that lacks its argument by its bare name, such as Esc InsertLines, which
// escapeBytes accepts. Afterwards nothing is pending and the speller can be fed again.
void NativeCodeSpeller::finish(std::vector<std::string>& words) {
    if (cut_.size() == 2)
        code(std::string(kEsc) + " " + std::string(withoutMark(screenName(static_cast<uint8_t>(cut_[1])))), words);
    else if (!cut_.empty())
        code(std::string(kEsc), words);
    cut_.clear();
    flushWord(words);
}

void NativeCodeSpeller::code(std::string word, std::vector<std::string>& words) {
    // Only codes are merged, so three Home bytes give Home×3, while a text word is never counted
    // up. repeats_ of 0 means that no word is held.
    if (!wordIsText_ && repeats_ > 0 && word == word_) {
        ++repeats_;
        return;
    }
    flushWord(words);
    word_ = std::move(word);
    repeats_ = 1;
}

// Hands over the held word and resets all three fields together. code relies on wordIsText_ being
// false afterwards, and a second call adds nothing.
void NativeCodeSpeller::flushWord(std::vector<std::string>& words) {
    if (repeats_ == 0) return;
    std::string word = wordIsText_ ? "'" + word_ + "'" : word_;
    if (repeats_ > 1) word += std::string(kTimes) + std::to_string(repeats_);
    words.push_back(std::move(word));
    word_.clear();
    wordIsText_ = false;
    repeats_ = 0;
}

std::string SpellNativeCodes(std::string_view bytes) {
    NativeCodeSpeller speller;
    std::vector<std::string> words;
    speller.feed(bytes, words);
    speller.finish(words);
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text.empty() ? std::string(kNothing) : text;
}

// Appends the bytes of each word in turn and gives up at the first bad one, so a caller gets the
// whole string or nothing.
std::optional<std::string> ParseNativeCodes(std::string_view spelled, std::string* error) {
    std::string bytes;
    size_t at = 0;
    bool afterEsc = false;  // the last word was a lone Esc, which a command name completes
    while (true) {
        while (at < spelled.size() && isBlank(spelled[at])) ++at;
        if (at == spelled.size()) break;
        const std::optional<Word> word = nextWord(spelled, at, error);
        if (!word) return std::nullopt;
        std::string unit;
        if (word->quoted) {
            unit = word->text;
        } else if (std::optional<std::string> command = afterEsc ? escapeBytes(word->text) : std::nullopt) {
            // The round before has already appended this Esc. Taking it back makes a repeat cover
            // the whole command: "Esc Tab10×3" gives Esc and the command byte three times, not one
            // Esc with three command bytes.
            bytes.pop_back();  // the Esc goes into the repeated unit
            unit = static_cast<char>(kCtrlEscape) + *command;
        } else if (std::optional<std::string> code = wordBytes(word->text)) {
            unit = *code;
        } else {
            if (error)
                *error = "unknown name \"" + word->text + "\"" +
                         (escapeBytes(word->text) ? " (an escape command needs Esc before it)" : "");
            return std::nullopt;
        }
        // A quoted 'Esc' is plain text and Esc×2 stands for itself, so neither is completed by the
        // next word. When this is true, bytes ends with exactly the Esc that pop_back removes.
        afterEsc = !word->quoted && word->text == kEsc && word->repeats == 1;
        for (size_t k = 0; k < word->repeats; ++k) bytes += unit;
    }
    return bytes;
}
