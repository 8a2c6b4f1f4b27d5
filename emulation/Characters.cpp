// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/Characters.h"

#include "emulation/AsciiCodes.h"
#include "platform/Utf8.h"
#include "runtime/windows/CellCodes.h"

#include <locale.h>
#include <utf8proc.h>
#include <wchar.h>

namespace zel::emulation {
namespace {

// Sorts code points by how the screen can take them. CharacterOf settles ASCII and the unprintable
// first, then finds the cell byte and lets the width choose the kind, with the Unicode category
// consulted only at zero width. Composed works apart from this, on bare code points.
constexpr char32_t kFirstC1 = 0x80, kFirstLatin1 = 0xA0;

// glibc's width in a C.UTF-8 locale of this function's own, so that the
// program's locale (or a missing LANG) changes nothing; -1 when glibc has
// none or the locale is not installed.
int glibcWidth(char32_t cp) {
    // Made once, on first use, and kept; a failure is kept too, so every later call returns -1.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!utf8) return -1;
    // uselocale switches the calling thread alone, and the previous locale must be put back before
    // returning.
    const locale_t previous = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(cp));
    uselocale(previous);
    return width;
}

bool isMark(char32_t cp) {
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME: return true;
    default: return false;
    }
}

}  // namespace

int CharacterWidth(char32_t cp) {
    if (cp < kFirstPrintable || (cp >= 0x7F && cp < kFirstLatin1)) return -1;
    const int width = glibcWidth(cp);
    return width >= 0 ? width : utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
}

Character CharacterOf(char32_t cp) {
    if (cp < kFirstC1) return CellCharacter(static_cast<uint8_t>(cp));
    if (cp < kFirstLatin1 || !zel::utf8::isScalar(cp))
        return {zel::utf8::kReplacement, kCellReplacement, CharacterKind::Cell};
    const uint8_t cell = CellCodeOf(cp);
    switch (CharacterWidth(cp)) {
    case 0: return {cp, cell, isMark(cp) ? CharacterKind::Mark : CharacterKind::Ignorable};
    case 2: return {cp, cell, CharacterKind::Wide};
    // Cell needs the byte to map back to the same code point; a mere approximation makes it
    // Single.
    default: return {cp, cell, CellCodePoint(cell) == cp ? CharacterKind::Cell : CharacterKind::Single};
    }
}

std::optional<char32_t> Composed(char32_t base, char32_t mark) {
    utf8proc_int32_t pair[2] = {static_cast<utf8proc_int32_t>(base), static_cast<utf8proc_int32_t>(mark)};
    // Works in place and returns the new length: e and U+0301 give 1 with U+00E9 in pair[0], while
    // a pair that does not merge stays at 2 and an error is negative.
    if (utf8proc_normalize_utf32(pair, 2, UTF8PROC_COMPOSE) != 1) return std::nullopt;
    return static_cast<char32_t>(pair[0]);
}

}  // namespace zel::emulation
