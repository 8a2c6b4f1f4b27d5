// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/CharacterWriter.h"

#include "runtime/text/NativeCodes.h"

namespace zel::emulation {

// Appends characters as native codes to a string shared with the caller and remembers where the
// last one lies, so that a zero-width character can still change it. print records the offsets;
// join composes with that record, cuts the string back and prints the result in its place. The
// record counts only while its end is the string's end.
void AppendCharacterCodes(std::string& data, const Character& c) {
    if (c.kind == CharacterKind::Cell) {
        data += static_cast<char>(c.cell);
        return;
    }
    const char32_t cp = c.codePoint;
    // U+1F600 splits into 01, F6 and 00; the flags share the first byte with the plane, which is
    // at most 10 hex.
    const uint8_t high = static_cast<uint8_t>(cp >> 16) | (c.kind == CharacterKind::Wide ? kCharHighWide : 0) |
                         (c.kind == CharacterKind::Mark ? kCharHighCombining : 0);
    const char codes[] = {static_cast<char>(kCtrlEscape), static_cast<char>(kEscCharHigh), static_cast<char>(high),
                          static_cast<char>(kCtrlEscape), static_cast<char>(kEscCharMid),  static_cast<char>(cp >> 8),
                          static_cast<char>(kCtrlEscape), static_cast<char>(kEscCharLow),  static_cast<char>(cp)};
    data.append(codes, sizeof codes);
}

void CharacterWriter::print(const Character& c) {
    const size_t offset = data_.size();
    AppendCharacterCodes(data_, c);
    last_ = {offset, data_.size(), c};
    hasLast_ = true;
}

std::optional<Character> CharacterWriter::join(const Character& c) {
    if (lastIsAtTheEnd()) {
        if (const std::optional<char32_t> composed = Composed(last_.character.codePoint, c.codePoint)) {
            const Character whole = CharacterOf(*composed);
            if (!JoinsPrevious(whole)) {
                data_.resize(last_.offset);
                print(whole);
                return whole;
            }
        }
    }
    if (c.kind == CharacterKind::Mark) AppendCharacterCodes(data_, c);
    // A mark sent as such now follows the base, so a second mark cannot compose with it.
    hasLast_ = false;
    return std::nullopt;
}

}  // namespace zel::emulation
