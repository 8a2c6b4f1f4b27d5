// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printed characters as native codes: a character its cell byte shows goes
// out as that byte, any other as kEscCharHigh, kEscCharMid, kEscCharLow
// (wide and combining flags in the first). A character of zero width joins
// the one printed just before it: composed with it into one character where
// Unicode has one (e + U+0301 = é), else, if it is a combining mark, sent
// as such; anything else of zero width is dropped.
//
// Composition only looks at what this decoding call has written and not yet
// handed on: a mark whose base came in an earlier chunk is sent as a
// combining mark (drawn over its base), so that nothing printed is ever held
// back waiting for a mark that may never come.
#include "emulation/Characters.h"

#include <cstddef>
#include <optional>
#include <string>

namespace zel::emulation {

class CharacterWriter {
public:
    explicit CharacterWriter(std::string& data) : data_(data) {}

    // A character of one or two cells.
    void print(const Character& c);
    // A zero-width character; gives the composed character when it joined
    // the one before into one.
    std::optional<Character> join(const Character& c);
    // The caller appended c's cell byte itself (the last of a run).
    void printedCell(const Character& c) {
        last_ = {data_.size() - 1, data_.size(), c};
        hasLast_ = true;
    }
    // Something other than a character came: nothing to join with.
    void forget() { hasLast_ = false; }

private:
    // Its codes are still the last ones in data.
    bool lastIsAtTheEnd() const { return hasLast_ && last_.end == data_.size(); }

    struct Printed {
        size_t offset = 0, end = 0;  // where its codes are in data
        Character character;
    };
    std::string& data_;
    Printed last_;
    bool hasLast_ = false;
};

// Appends the native codes that print c (a spacing character, or a
// combining mark as such).
void AppendCharacterCodes(std::string& data, const Character& c);

}  // namespace zel::emulation
