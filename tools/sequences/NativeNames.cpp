// SPDX-License-Identifier: GPL-3.0-or-later
#include "NativeNames.h"

#include "runtime/text/NativeCodes.h"

#include <cstdio>
#include <vector>

namespace seq {
namespace {

// Turns native byte strings into the names of their codes and gives the meaning of single codes.
// Two tables hold the control codes and the commands that follow kCtrlEscape; a third holds colour
// commands that span a range of values. spellNative() cuts the bytes into tokens by these tables,
// has shortenRuns() fold long series, and then counts equal neighbours. The tables are constant,
// so the views handed out stay valid. A new screen command needs an entry in kEscapes, which
// everyNativeCodeNamed() checks.
struct Named {
    uint8_t code;
    std::string_view name;
    std::string_view meaning;
    bool argument = false;  // a screen command with one argument byte
};

// The name is the code's own identifier, so that the two cannot drift apart.
#define ZEL_NAMED(code, meaning)                                                                                       \
    Named { code, #code, meaning }
// Marks a command whose next byte is its argument. With the wrong macro spellNative() would take
// that byte for a code of its own, or swallow the code that follows.
#define ZEL_NAMED_N(code, meaning)                                                                                     \
    Named { code, #code, meaning, true }

const Named kControls[] = {
    ZEL_NAMED(kCtrlBell, "bell"),
    ZEL_NAMED(kCtrlLeft, "cursor left"),
    ZEL_NAMED(kCtrlDown, "cursor down, scrolling at the bottom"),
    ZEL_NAMED(kCtrlClearEndOfWindow, "clear to the end of the screen"),
    ZEL_NAMED(kCtrlClearWindow, "clear the screen, cursor home"),
    ZEL_NAMED(kCtrlReturn, "column 1 of the next line"),
    ZEL_NAMED(kCtrlNormal, "normal video"),
    ZEL_NAMED(kCtrlInverse, "inverse video"),
    ZEL_NAMED(kCtrlReverse, "inverse video on or off"),
    ZEL_NAMED(kCtrlColumnOne, "cursor to column 1"),
    ZEL_NAMED(kCtrlDisplayMode0, "display mode 0: characters as they are"),
    ZEL_NAMED(kCtrlDisplayMode1, "display mode 1: 32..127 shown as 160..255"),
    ZEL_NAMED(kCtrlDisplayMode2, "display mode 2: 64..95 shown as 0..31, 96..127 as 128..159"),
    ZEL_NAMED(kCtrlScrollDown, "scroll the screen down one line"),
    ZEL_NAMED(kCtrlScrollUp, "scroll the screen up one line"),
    ZEL_NAMED(kCtrlHome, "cursor home"),
    ZEL_NAMED(kCtrlClearLine, "clear the line, cursor to column 1"),
    ZEL_NAMED(kCtrlEscape, "the next byte is an escape command"),
    ZEL_NAMED(kCtrlRight, "cursor right"),
    ZEL_NAMED(kCtrlClearEndOfLine, "clear to the end of the line"),
    ZEL_NAMED(kCtrlUp, "cursor up, scrolling at the top"),
};

// Looked up only for the byte after kCtrlEscape; the same value without it is sought in kControls.
const Named kEscapes[] = {
    ZEL_NAMED(kEscCursorEnd, "cursor to the last column of the last line"),
    ZEL_NAMED(kEscLastColumn, "cursor to the last column"),
    ZEL_NAMED(kEscTab10, "to the next stop of a 10-column grid"),
    ZEL_NAMED(kEscTab20, "to the next stop of a 20-column grid"),
    ZEL_NAMED(kEscTab40, "to the next stop of a 40-column grid"),
    ZEL_NAMED_N(kEscInsertLines, "insert blank lines at the cursor's line"),
    ZEL_NAMED_N(kEscDeleteLines, "delete lines at the cursor's line"),
    ZEL_NAMED_N(kEscInsertCells, "insert blank cells at the cursor"),
    ZEL_NAMED_N(kEscDeleteCells, "delete cells at the cursor"),
    ZEL_NAMED_N(kEscEraseCells, "blank cells from the cursor"),
    ZEL_NAMED_N(kEscScrollRegionUp, "scroll the region up"),
    ZEL_NAMED_N(kEscScrollRegionDown, "scroll the region down"),
    ZEL_NAMED_N(kEscRegionTop, "first line of the scroll region"),
    ZEL_NAMED_N(kEscRegionBottom, "last line of the scroll region"),
    ZEL_NAMED_N(kEscGotoLine, "cursor to a line"),
    ZEL_NAMED_N(kEscGotoColumn, "cursor to a column"),
    ZEL_NAMED_N(kEscUpBy, "cursor up"),
    ZEL_NAMED_N(kEscDownBy, "cursor down"),
    ZEL_NAMED_N(kEscRightBy, "cursor right"),
    ZEL_NAMED_N(kEscLeftBy, "cursor left"),
    ZEL_NAMED_N(kEscTabForward, "forward tab stops"),
    ZEL_NAMED_N(kEscTabBackward, "back tab stops"),
    ZEL_NAMED(kEscTabSet, "a tab stop at the cursor's column"),
    ZEL_NAMED_N(kEscTabClear, "clear tab stops"),
    ZEL_NAMED(kEscSaveCursor, "save the cursor"),
    ZEL_NAMED(kEscRestoreCursor, "restore the cursor"),
    ZEL_NAMED(kEscSaveScreen, "keep the screen aside"),
    ZEL_NAMED(kEscRestoreScreen, "bring the kept screen back"),
    ZEL_NAMED_N(kEscWrapMode, "what printing in the last column does"),
    ZEL_NAMED_N(kEscReportCursor, "report the cursor's place"),
    ZEL_NAMED_N(kEscEraseBefore, "blank up to and with the cursor"),
    ZEL_NAMED_N(kEscFillWindow, "every cell of the screen one character"),
    ZEL_NAMED_N(kEscRendition, "attributes of the characters printed from now on"),
    ZEL_NAMED_N(kEscCharHigh, "the next character's top bits, wide or combining"),
    ZEL_NAMED_N(kEscCharMid, "the next character's middle byte"),
    ZEL_NAMED_N(kEscCharLow, "the next character's low byte: prints it"),
};

#undef ZEL_NAMED
#undef ZEL_NAMED_N

// The colour commands: a base and a palette index.
struct Indexed {
    // Both ends belong to the range; a command's distance from the first is the palette index.
    uint8_t first, last;
    std::string_view name;
    std::string_view meaning;
};
const Indexed kIndexed[] = {
    {kEscTextColour, kEscTextColourLast, "kEscTextColour", "text colour"},
    {kEscBackground, kEscBackgroundLast, "kEscBackground", "background colour"},
    {kEscBorder, kEscBorderLast, "kEscBorder", "border colour"},
};

// Taking the array by reference lets one function serve tables of different lengths; nullptr means
// the code has no entry.
template <size_t N>
const Named* find(const Named (&table)[N], uint8_t code) {
    for (const Named& n : table)
        if (n.code == code) return &n;
    return nullptr;
}

const Indexed* findIndexed(uint8_t command) {
    for (const Indexed& i : kIndexed)
        if (command >= i.first && command <= i.last) return &i;
    return nullptr;
}

// The command without its argument: "kEscGotoColumn 9" gives "kEscGotoColumn". Without a blank,
// find() yields npos and the whole token is returned. The view points into the token, which must
// outlive it.
std::string_view nameOf(const std::string& token) { return std::string_view(token).substr(0, token.find(' ')); }

// A run of command pairs whose first command counts on (the tab stops a
// reset sets): the first and the last pair with "…" between them.
std::vector<std::string> shortenRuns(const std::vector<std::string>& t) {
    // Five tokens stand for a folded run, so at four pairs, eight tokens, it first saves a good
    // deal.
    constexpr size_t kShortestRun = 4;
    std::vector<std::string> out;
    for (size_t i = 0; i < t.size();) {
        size_t pairs = 1;
        // A further pair counts when its second token equals that of the first pair, its first
        // token has the same name, and that token differs from the one a pair earlier. Exact
        // repeats thus stay as they are for the × count in spellNative(). The size test covers the
        // pair's second token, the highest index read.
        while (i + 2 * pairs + 1 < t.size() && t[i + 2 * pairs + 1] == t[i + 1] &&
               nameOf(t[i + 2 * pairs]) == nameOf(t[i]) && t[i + 2 * pairs] != t[i + 2 * pairs - 2])
            ++pairs;
        if (pairs < kShortestRun) {
            // Moves on by one token, not by a pair, so that a run may begin at any place.
            out.push_back(t[i++]);
            continue;
        }
        // With four pairs from i = 0 the last pair starts at 6: tokens 0, 1, "…", 6 and 7 are
        // kept, and the scan goes on at 8.
        const size_t last = i + 2 * (pairs - 1);
        out.insert(out.end(), {t[i], t[i + 1], "\u2026", t[last], t[last + 1]});
        i = last + 2;
    }
    return out;
}

}  // namespace

std::string_view controlMeaning(uint8_t code) {
    const Named* n = find(kControls, code);
    return n ? n->meaning : "";
}

std::string_view escapeMeaning(uint8_t command) {
    // The colour ranges come first, as in spellNative(), so that both read a command alike.
    if (const Indexed* i = findIndexed(command)) return i->meaning;
    const Named* n = find(kEscapes, command);
    return n ? n->meaning : "";
}

// Bytes that fit no table still appear, as hexadecimal, so nothing of the input is silently lost.
std::string spellNative(std::string_view bytes) {
    std::vector<std::string> tokens;
    const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t v = at(i);
        // Printable text becomes one quoted token. Bytes taken as a command or its argument never
        // get here, as the code below steps over them.
        if (v >= 32 && v < 127) {
            size_t end = i;
            while (end < bytes.size() && at(end) >= 32 && at(end) < 127) ++end;
            tokens.push_back("'" + std::string(bytes.substr(i, end - i)) + "'");
            i = end;
            continue;
        }
        ++i;
        // An escape code that ends the bytes, or stands before a command without a name, falls
        // through to kControls. The byte after it is then not consumed and is read anew in the
        // next round.
        if (v == kCtrlEscape && i < bytes.size()) {
            const uint8_t command = at(i);
            if (const Indexed* indexed = findIndexed(command)) {
                // A command 12 above the first text colour is spelled kEscTextColour+12.
                tokens.push_back(std::string(indexed->name) + "+" + std::to_string(command - indexed->first));
                ++i;
                continue;
            }
            if (const Named* n = find(kEscapes, command)) {
                ++i;
                std::string token(n->name);
                // The argument is shown as a number even when it is a printable character. If the
                // bytes end before it, the name stands alone.
                if (n->argument && i < bytes.size()) token += " " + std::to_string(at(i++));
                tokens.push_back(token);
                continue;
            }
        }
        if (const Named* n = find(kControls, v)) {
            tokens.emplace_back(n->name);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", v);
            tokens.emplace_back(hex);
        }
    }
    // Has to come before the counting below: it compares neighbouring tokens one by one, and
    // joined text such as "kCtrlDown×4" would hide them.
    tokens = shortenRuns(tokens);
    std::string text;
    for (size_t i = 0; i < tokens.size();) {
        size_t run = 1;
        while (i + run < tokens.size() && tokens[i + run] == tokens[i]) ++run;
        if (!text.empty()) text += ' ';
        text += tokens[i];
        // Four kCtrlDown in a row become "kCtrlDown×4"; a single token gets no count.
        if (run > 1) text += "\u00D7" + std::to_string(run);
        i += run;
    }
    return text.empty() ? "\u2014" : text;
}

bool everyNativeCodeNamed() {
    bool all = true;
    // An int counter, since a uint8_t could never pass a last command of 255 and the loop would
    // not end.
    for (int c = kEscFirstScreenCommand; c <= kEscLastScreenCommand; ++c) {
        if (find(kEscapes, static_cast<uint8_t>(c))) continue;
        std::fprintf(stderr, "zelsequences: native screen command %d has no name\n", c);
        // Goes on after a miss, so that one run reports all the missing names.
        all = false;
    }
    return all;
}

}  // namespace seq
