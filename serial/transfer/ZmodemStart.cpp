// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/ZmodemStart.h"

#include <cstring>

namespace {
constexpr uint8_t kZPad = '*';
// Pad, pad, ZDLE, 'B': the hex digits follow, in either case.
constexpr size_t kHexDigitsFrom = 4;
}  // namespace

bool ZmodemHeaderWatch::matches(uint8_t byte) const {
    const auto expected = static_cast<uint8_t>(header_[matched_]);
    if (matched_ >= kHexDigitsFrom && byte >= 'A' && byte <= 'F') byte = static_cast<uint8_t>(byte - 'A' + 'a');
    return byte == expected;
}

std::optional<size_t> ZmodemHeaderWatch::feed(std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Nothing matched yet: only a pad can start the header, and a flood
        // passes here on the main thread.
        if (matched_ == 0) {
            const void* pad = std::memchr(bytes.data() + i, kZPad, bytes.size() - i);
            if (!pad) return std::nullopt;
            i = static_cast<size_t>(static_cast<const uint8_t*>(pad) - bytes.data());
        }
        const uint8_t b = bytes[i];
        if (matches(b)) {
            ++matched_;
        } else if (matched_ == 2 && b == kZPad) {
            // "***": a third pad keeps the last two.
        } else {
            matched_ = b == kZPad ? 1 : 0;
        }
        if (matched_ == header_.size()) {
            matched_ = 0;
            return i + 1;
        }
    }
    return std::nullopt;
}
