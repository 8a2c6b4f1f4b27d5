// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Received characters as the screen takes them: the cell byte that shows
// them (runtime/windows/CellCodes.h), and for those a cell byte cannot hold
// exactly, their code point with its width. Widths are glibc's wcwidth (a
// C.UTF-8 locale of its own, whatever the program's locale); what glibc's
// tables do not know yet takes utf8proc's width.
#include <cstdint>
#include <optional>

namespace zel::emulation {

enum class CharacterKind : uint8_t {
    Cell,       // the cell byte shows it as it is: it goes out as that byte
    Single,     // one cell, beyond what a cell byte shows
    Wide,       // two cells (East Asian wide)
    Mark,       // a combining mark: joins the character before it
    Ignorable,  // zero width and no mark: only ever joins by composition, else dropped
};

struct Character {
    char32_t codePoint = 0;
    uint8_t cell = 0;  // what the emulations read it as, and the cell byte the runtime keeps
    CharacterKind kind = CharacterKind::Cell;
    bool operator==(const Character&) const = default;
};

// A code point as received. Controls below 32 and DEL stay themselves; C1
// controls, surrogates and values past U+10FFFF are the replacement cell.
Character CharacterOf(char32_t cp);

// A cell byte as itself (Latin-1, and ASCII of every set).
constexpr Character CellCharacter(uint8_t cell) { return {cell, cell, CharacterKind::Cell}; }

constexpr bool JoinsPrevious(const Character& c) {
    return c.kind == CharacterKind::Mark || c.kind == CharacterKind::Ignorable;
}
constexpr int CellsOf(const Character& c) { return c.kind == CharacterKind::Wide ? 2 : JoinsPrevious(c) ? 0 : 1; }

// The canonical composition of base and mark (NFC of the pair), if there is one.
std::optional<char32_t> Composed(char32_t base, char32_t mark);

// The width of a code point as glibc's wcwidth gives it in C.UTF-8, or
// utf8proc's where glibc has none (-1): 0, 1 or 2; -1 for controls.
int CharacterWidth(char32_t cp);

}  // namespace zel::emulation
