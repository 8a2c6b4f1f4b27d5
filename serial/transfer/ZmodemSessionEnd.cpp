// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/ZmodemSessionEnd.h"

namespace {
// A hex header ends in CR LF, either with its eighth bit set or not.
constexpr size_t kLineEndBytes = 2;
// Both line end bytes are accepted in either order, since no sequence is checked here;
// sessionPart's count of two limits how many are taken.
bool isLineEnd(uint8_t b) { return b == '\r' || b == ('\r' | 0x80) || b == '\n' || b == ('\n' | 0x80); }
}  // namespace

size_t ZmodemSessionEnd::sessionPart(std::span<const uint8_t> bytes) {
    size_t part = 0;
    if (!ended_) {
        const auto end = end_.feed(bytes);
        if (!end) return bytes.size();
        ended_ = true;
        lineEndLeft_ = kLineEndBytes;
        part = *end;
    }
    while (lineEndLeft_ > 0 && part < bytes.size() && isLineEnd(bytes[part])) {
        ++part;
        --lineEndLeft_;
    }
    // Bytes are left over, so the line end is over even if short; clearing the count keeps a CR at
    // the start of a later chunk out of the session. When the chunk ran out instead, the count
    // stays and the next call takes the rest.
    if (part < bytes.size()) lineEndLeft_ = 0;
    return part;
}

size_t ZmodemOverAndOutPart(int& left, std::span<const uint8_t> bytes) {
    size_t part = 0;
    while (left > 0 && part < bytes.size()) {
        if (bytes[part] != static_cast<uint8_t>(kZmodemOverAndOut[0])) {
            left = 0;
            break;
        }
        ++part;
        --left;
    }
    return part;
}
