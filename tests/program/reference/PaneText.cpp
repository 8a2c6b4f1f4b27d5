// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneText.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <locale.h>
#include <string_view>

namespace {

constexpr char kEsc = 0x1B;
constexpr char kShiftOut = 0x0E;
constexpr char kShiftIn = 0x0F;

// What "_" .. "~" show in the DEC special graphics set, as a VT100 draws them.
constexpr char32_t kDecFirst = 0x5F;
// Indexed by code point minus kDecFirst, so the order is fixed: "q" (0x71) is entry 18, the
// horizontal line U+2500.
constexpr char32_t kDecGraphics[] = {
    U' ',      U'\u25C6', U'\u2592', U'\u2409', U'\u240C', U'\u240D', U'\u240A', U'\u00B0',
    U'\u00B1', U'\u2424', U'\u240B', U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C',
    U'\u23BA', U'\u23BB', U'\u2500', U'\u23BC', U'\u23BD', U'\u251C', U'\u2524', U'\u2534',
    U'\u252C', U'\u2502', U'\u2264', U'\u2265', U'\u03C0', U'\u2260', U'\u00A3', U'\u00B7',
};

// SGR numbers that switch one attribute on or off.
struct AttributeCode {
    int code;
    uint16_t set;
    uint16_t clear;
};
// A cell has one kind of underline at a time: 4 and 21 clear this whole mask before they set their
// own bit, and 24 clears it and sets nothing.
constexpr uint16_t kAnyUnderline = kPaneUnderline | kPaneDoubleUnderline | kPaneCurlyUnderline;
constexpr AttributeCode kAttributeCodes[] = {
    {1, kPaneBold, 0},
    {2, kPaneDim, 0},
    {3, kPaneItalic, 0},
    {4, kPaneUnderline, kAnyUnderline},
    {5, kPaneBlink, 0},
    {6, kPaneBlink, 0},
    {7, kPaneReverse, 0},
    {8, kPaneInvisible, 0},
    {9, kPaneStrike, 0},
    {21, kPaneDoubleUnderline, kAnyUnderline},
    {22, 0, kPaneBold | kPaneDim},
    {23, 0, kPaneItalic},
    {24, 0, kAnyUnderline},
    {25, 0, kPaneBlink},
    {27, 0, kPaneReverse},
    {28, 0, kPaneInvisible},
    {29, 0, kPaneStrike},
    {53, kPaneOverline, 0},
    {55, 0, kPaneOverline},
};

// The order of the table below is the order of the names in styleName's result.
struct AttributeName {
    uint16_t bit;
    const char* name;
};
constexpr AttributeName kAttributeNames[] = {
    {kPaneBold, "bold"},
    {kPaneDim, "dim"},
    {kPaneItalic, "italic"},
    {kPaneUnderline, "underline"},
    {kPaneDoubleUnderline, "double-underline"},
    {kPaneCurlyUnderline, "curly-underline"},
    {kPaneBlink, "blink"},
    {kPaneReverse, "reverse"},
    {kPaneInvisible, "invisible"},
    {kPaneStrike, "strike"},
    {kPaneOverline, "overline"},
};

// One SGR parameter with its colon-separated parts.
using Parameter = std::vector<int>;

// Semicolons separate parameters and colons the parts of one; a number left out counts as 0.
// "1;38:5:9" gives {1} and {38, 5, 9}, and an empty body gives {0}, a reset. No parameter is ever
// without parts, so callers may read element 0 unchecked.
std::vector<Parameter> sgrParameters(std::string_view body) {
    std::vector<Parameter> out(1, Parameter(1, 0));
    for (char c : body) {
        if (c == ';') {
            out.emplace_back(1, 0);
        } else if (c == ':') {
            out.back().push_back(0);
        } else if (c >= '0' && c <= '9') {
            int& v = out.back().back();
            // Digits after the sixth significant one are dropped, which keeps a long run of them
            // from overflowing the int.
            if (v < 100000) v = v * 10 + (c - '0');
        }
    }
    return out;
}

PaneColour palette(int index) { return {PaneColour::Palette, static_cast<uint32_t>(index)}; }

// An extended colour (38, 48, 58) from its parts or from the parameters
// after it; i is moved past what it took.
PaneColour extendedColour(const std::vector<Parameter>& ps, size_t& i) {
    std::vector<int> parts;
    // In the colon form everything is inside this parameter and i stays where it is.
    if (ps[i].size() > 1) {
        parts.assign(ps[i].begin() + 1, ps[i].end());
    } else {
        // In the semicolon form mode 2 takes four parameters (the mode and three components),
        // other modes two. For "38;5;9" i ends on the 9, and the loop in applySgr then steps past
        // it.
        const size_t want = i + 1 < ps.size() && ps[i + 1][0] == 2 ? 4 : 2;
        for (size_t k = 1; k <= want && i + k < ps.size(); ++k) parts.push_back(ps[i + k][0]);
        i += parts.size();
    }
    if (parts.size() >= 2 && parts[0] == 5) return palette(parts[1] & 0xFF);
    if (parts.size() >= 4 && parts[0] == 2) {
        // 38:2:r:g:b and 38:2:colourspace:r:g:b both occur.
        const size_t r = parts.size() >= 5 ? parts.size() - 3 : 1;
        // With five parts, {2, 0, 10, 20, 30}, red is at index 2; with four, {2, 10, 20, 30}, at
        // index 1. Both give 0x0A141E.
        return {PaneColour::Rgb,
                static_cast<uint32_t>((parts[r] & 0xFF) << 16 | (parts[r + 1] & 0xFF) << 8 | (parts[r + 2] & 0xFF))};
    }
    // A colour cut short or in another mode becomes the default colour.
    return {};
}

// Codes act from left to right on the style handed in, so "1;0;4" leaves only the underline, and
// whatever is not named stays as it was.
void applySgr(PaneStyle& style, std::string_view body) {
    const std::vector<Parameter> ps = sgrParameters(body);
    for (size_t i = 0; i < ps.size(); ++i) {
        const int code = ps[i][0];
        if (code == 0) {
            style = {};
        } else if (code == 4 && ps[i].size() > 1) {
            // The form 4:n. Clearing first makes 4:0 switch the underline off, since no kind below
            // matches 0.
            style.attributes &= ~kAnyUnderline;
            const int kind = ps[i][1];
            if (kind == 1) style.attributes |= kPaneUnderline;
            if (kind == 2) style.attributes |= kPaneDoubleUnderline;
            if (kind >= 3) style.attributes |= kPaneCurlyUnderline;
        } else if (code >= 30 && code <= 37) {
            style.foreground = palette(code - 30);
        } else if (code >= 40 && code <= 47) {
            style.background = palette(code - 40);
        } else if (code >= 90 && code <= 97) {
            // The bright colours are palette entries 8 to 15: 91 gives 9, the same as 38;5;9, so
            // the two compare equal.
            style.foreground = palette(code - 90 + 8);
        } else if (code >= 100 && code <= 107) {
            style.background = palette(code - 100 + 8);
        } else if (code == 39) {
            style.foreground = {};
        } else if (code == 49) {
            style.background = {};
        } else if (code == 38 || code == 48 || code == 58) {
            // 58 is read as well, though its colour is not kept: otherwise the 5 and 1 of "58;5;1"
            // would be taken for blink and bold.
            const PaneColour c = extendedColour(ps, i);
            if (code == 38) style.foreground = c;
            if (code == 48) style.background = c;
        } else {
            // A code that is not in the table changes nothing.
            for (const AttributeCode& a : kAttributeCodes)
                if (a.code == code) style.attributes = (style.attributes & ~a.clear) | a.set;
        }
    }
}

// wcwidth goes by the thread's locale, so a UTF-8 one is put in place for the call and the former
// one restored. The result is 0 for combining marks and -1 for what cannot be printed.
int columnsOf(char32_t cp) {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const locale_t before = uselocale(utf8);
    const int w = wcwidth(static_cast<wchar_t>(cp));
    uselocale(before);
    return w;
}

// Past the escape sequence at text[i] (an ESC); the SGR and the G0 choices
// change the state, everything else is passed over.
void escape(std::string_view text, size_t& i, PaneStyle& style, bool& graphics) {
    ++i;
    if (i >= text.size()) return;
    const char kind = text[i++];
    if (kind == '[') {
        const size_t start = i;
        while (i < text.size() && (text[i] < 0x40 || text[i] > 0x7E)) ++i;
        // Only a sequence ending in "m" touches the style; cursor movements and the like are
        // skipped.
        if (i < text.size() && text[i] == 'm') applySgr(style, text.substr(start, i - start));
        // Past the final byte. If the text ended first, i is now beyond its size, which also ends
        // the loop in ParsePaneText.
        ++i;
    } else if (kind == '(') {
        // "0" selects the line drawing set, and any other letter, such as "B", leaves it.
        if (i < text.size()) graphics = text[i++] == '0';
    } else if (kind == ']') {
        while (i < text.size() && text[i] != '\a' && !(text[i] == kEsc && i + 1 < text.size() && text[i + 1] == '\\'))
            ++i;
        // The string ends with ESC and a backslash, two bytes, or with BEL, one.
        i += i < text.size() && text[i] == kEsc ? 2 : 1;
    }
}

// Gives for example "bold fg=1 bg=#0a141e". Default colours are left out, and a style with nothing
// to name is "plain".
std::string styleName(const PaneStyle& s) {
    std::string out;
    for (const AttributeName& a : kAttributeNames)
        if (s.attributes & a.bit) out += std::string(out.empty() ? "" : " ") + a.name;
    auto colour = [&out](const char* name, const PaneColour& c) {
        if (c.kind == PaneColour::Default) return;
        if (!out.empty()) out += ' ';
        out += name;
        if (c.kind == PaneColour::Palette) {
            out += std::to_string(c.value);
        } else {
            // Just enough for "#", six digits and the terminating null; Rgb values are built from
            // three bytes and never need more.
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%06x", c.value);
            out += hex;
        }
    };
    colour("fg=", s.foreground);
    colour("bg=", s.background);
    return out.empty() ? "plain" : out;
}

// The style of each of `columns` columns.
std::vector<PaneStyle> columnStyles(const PaneRow& row, int columns) {
    std::vector<PaneStyle> out;
    out.reserve(columns);
    // A wide cell gives its style to both its columns, and whatever lies beyond `columns` is cut
    // off.
    for (const PaneCell& cell : row)
        for (int k = 0; k < cell.width && static_cast<int>(out.size()) < columns; ++k) out.push_back(cell.style);
    // Columns the row does not reach get the default style.
    out.resize(columns);
    return out;
}

}  // namespace

// The style and the character set live outside the rows, so a line feed resets neither.
std::vector<PaneRow> ParsePaneText(const std::string& text) {
    std::vector<PaneRow> rows(1);
    PaneStyle style;
    bool graphics = false;
    const std::string_view t(text);
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '\n') {
            rows.emplace_back();
            ++i;
        } else if (c == kEsc) {
            escape(t, i, style, graphics);
        } else if (c == kShiftOut || c == kShiftIn) {
            graphics = c == kShiftOut;
            ++i;
        } else if (static_cast<uint8_t>(c) < 0x20) {
            // Other control characters leave no cell. The cast keeps the bytes of UTF-8 sequences
            // out of this branch where char is signed and they would be negative.
            ++i;
        } else {
            const zel::utf8::Decoded decoded = zel::utf8::decode(t, i);
            i += decoded.length;
            char32_t cp = decoded.codePoint;
            if (graphics && cp >= kDecFirst && cp < kDecFirst + std::size(kDecGraphics))
                cp = kDecGraphics[cp - kDecFirst];
            const int w = columnsOf(cp);
            PaneRow& row = rows.back();
            // A combining mark joins the cell before it and takes no column. At the start of a row
            // there is none to join, so it gets a cell of its own.
            if (w == 0 && !row.empty()) {
                zel::utf8::appendCodePoint(row.back().text, cp);
                continue;
            }
            PaneCell cell;
            zel::utf8::appendCodePoint(cell.text, cp);
            // Widths of 0 and -1 count as one column here, so no cell is without a column.
            cell.width = w == 2 ? 2 : 1;
            cell.style = style;
            row.push_back(std::move(cell));
        }
    }
    // A line feed at the end closes the last row and opens none: "a\n" is one row, "a\n\n" two.
    // Empty text still gives one empty row.
    if (rows.size() > 1 && rows.back().empty() && !text.empty() && text.back() == '\n') rows.pop_back();
    return rows;
}

std::string PaneRowText(const PaneRow& row) {
    std::string out;
    for (const PaneCell& cell : row) out += cell.text;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string PaneRowStyles(const PaneRow& row, int columns) {
    const std::vector<PaneStyle> styles = columnStyles(row, columns);
    std::string out;
    // start and end are the first and last column of a run, counted from 0, and are printed
    // counted from 1. A run of one column is a single number, as in "7 bold".
    for (int start = 0; start < columns;) {
        int end = start;
        while (end + 1 < columns && styles[end + 1] == styles[start]) ++end;
        if (!out.empty()) out += ", ";
        out += std::to_string(start + 1);
        if (end > start) out += "-" + std::to_string(end + 1);
        out += " " + styleName(styles[start]);
        start = end + 1;
    }
    return out;
}

// Not symmetric: only the reference's width counts. A shorter `row` is filled up with plain
// columns and so fails where the reference has a style. The characters themselves are not
// compared.
bool PaneStylesMatch(const PaneRow& reference, const PaneRow& row, int columns) {
    int printed = 0;
    for (const PaneCell& cell : reference) printed += cell.width;
    printed = std::min(printed, columns);
    return columnStyles(reference, printed) == columnStyles(row, printed);
}
