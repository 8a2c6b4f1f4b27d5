// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notices a ZMODEM sender's hex headers in the bytes from the far end, also
// when a chunk boundary splits one: its ZRQINIT ("**" ZDLE "B00"), which
// starts a session, and its ZFIN, which ends one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// ZRQINIT's start sequence; the rest of its header varies.
inline constexpr std::string_view kZmodemSenderStart = "**\x18"
                                                       "B00";
// ZFIN (frame type 8) with its flags (always zero) and its CRC: the whole
// header but the line end that follows it.
inline constexpr std::string_view kZmodemSenderEnd = "**\x18"
                                                     "B0800000000022d";

class ZmodemHeaderWatch {
public:
    explicit ZmodemHeaderWatch(std::string_view header) : header_(header) {}
    // The offset in `bytes` just past the header when it completes in this
    // chunk.
    std::optional<size_t> feed(std::span<const uint8_t> bytes);
    void reset() { matched_ = 0; }

private:
    bool matches(uint8_t byte) const;
    std::string_view header_;
    size_t matched_ = 0;
};

class ZmodemStart : public ZmodemHeaderWatch {
public:
    ZmodemStart() : ZmodemHeaderWatch(kZmodemSenderStart) {}
};

class ZmodemEnd : public ZmodemHeaderWatch {
public:
    ZmodemEnd() : ZmodemHeaderWatch(kZmodemSenderEnd) {}
};
