#include "serial/transfer/ZmodemStart.h"

#include <array>
#include <cstring>

namespace {
constexpr uint8_t kZPad = '*';
constexpr uint8_t kZDle = 0x18;
constexpr uint8_t kZHex = 'B';
// ZRQINIT is frame type 0, written in hex.
constexpr std::array<uint8_t, 6> kZrqinit = {kZPad, kZPad, kZDle, kZHex, '0', '0'};
}  // namespace

std::optional<size_t> ZmodemStart::feed(std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Nothing matched yet: only a pad can start the header, and a flood
        // passes here on the main thread.
        if (matched_ == 0) {
            const void* pad = std::memchr(bytes.data() + i, kZPad, bytes.size() - i);
            if (!pad) return std::nullopt;
            i = static_cast<size_t>(static_cast<const uint8_t*>(pad) - bytes.data());
        }
        const uint8_t b = bytes[i];
        if (b == kZrqinit[matched_]) {
            ++matched_;
        } else if (matched_ == 2 && b == kZPad) {
            // "***": a third pad keeps the last two.
        } else {
            matched_ = b == kZrqinit[0] ? 1 : 0;
        }
        if (matched_ == kZrqinit.size()) {
            matched_ = 0;
            return i + 1;
        }
    }
    return std::nullopt;
}
