// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen printed as text with SGR sequences, the form of
// `tmux capture-pane -p -e`: one row a line, attributes and colours set by
// SGR and carried on from row to row, the DEC line drawing set between SO and
// SI (or ESC ( 0 and ESC ( B). Read into cells, so that two screens printed
// by different programs compare by what they show, not by how they said it.
#include <cstdint>
#include <string>
#include <vector>

enum PaneAttribute : uint16_t {
    kPaneBold = 1 << 0,
    kPaneDim = 1 << 1,
    kPaneItalic = 1 << 2,
    kPaneUnderline = 1 << 3,
    kPaneDoubleUnderline = 1 << 4,
    kPaneCurlyUnderline = 1 << 5,  // also dotted and dashed
    kPaneBlink = 1 << 6,
    kPaneReverse = 1 << 7,
    kPaneInvisible = 1 << 8,
    kPaneStrike = 1 << 9,
    kPaneOverline = 1 << 10,
};

// A colour as the far end chose it: the default, one of the 256 palette
// colours (the sixteen however they were asked for), or red, green and blue.
struct PaneColour {
    enum Kind : uint8_t { Default, Palette, Rgb } kind = Default;
    uint32_t value = 0;  // the palette index, or 0xRRGGBB
    bool operator==(const PaneColour&) const = default;
};

struct PaneStyle {
    uint16_t attributes = 0;
    PaneColour foreground;
    PaneColour background;
    bool operator==(const PaneStyle&) const = default;
};

struct PaneCell {
    std::string text;  // UTF-8: the character and the marks combined with it
    int width = 1;     // 2 for a wide character
    PaneStyle style;
};

using PaneRow = std::vector<PaneCell>;

// The rows of text (separated by line feeds; a last one ends the text).
std::vector<PaneRow> ParsePaneText(const std::string& text);

// A row's characters, trailing blanks dropped.
std::string PaneRowText(const PaneRow& row);

// A row's styles as runs over `columns` columns (cells past the row's end
// plain): "1-5 bold fg=1, 6-80 plain".
std::string PaneRowStyles(const PaneRow& row, int columns);

// Whether `row` shows the styles `reference` shows, over the columns the
// reference printed (at most `columns`): tmux leaves out erased cells at a
// row's end, their background too, so past its end there is nothing to
// compare.
bool PaneStylesMatch(const PaneRow& reference, const PaneRow& row, int columns);
