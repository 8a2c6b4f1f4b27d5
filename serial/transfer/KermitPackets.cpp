// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/KermitPackets.h"

#include <algorithm>

namespace {

// Printable encodings of small numbers: tochar and unchar.
constexpr uint8_t kCharOffset = 32;
uint8_t toChar(unsigned value) { return static_cast<uint8_t>(value + kCharOffset); }
unsigned unChar(uint8_t c) { return c >= kCharOffset ? c - kCharOffset : 0; }

// Header bytes: mark, length, sequence, type; an extended header adds two
// length bytes and a header check.
constexpr size_t kShortHeader = 4;
constexpr size_t kExtendedHeader = 7;
constexpr unsigned kExtendedBase = 95;
constexpr size_t kLengthAt = 1, kTypeAt = 3;
// Send-Init data positions.
constexpr size_t kInitControlPrefix = 5, kInitRepeatPrefix = 8;
constexpr uint8_t kControlFlip = 0x40;

enum PacketType : uint8_t { kSendInit = 'S', kFileHeader = 'F', kError = 'E' };

unsigned sumOf(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (uint8_t b : bytes) sum += b;
    return sum;
}

// The Kermit CRC (CCITT, reflected, start 0).
unsigned crcOf(std::span<const uint8_t> bytes) {
    unsigned crc = 0;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
    }
    return crc;
}

// The block check of type 1, 2 or 3 over `covered`.
std::vector<uint8_t> checkOf(int type, std::span<const uint8_t> covered) {
    const unsigned sum = sumOf(covered);
    switch (type) {
    case 1: return {toChar((sum + ((sum & 0xC0) >> 6)) & 0x3F)};
    case 2: return {toChar((sum >> 6) & 0x3F), toChar(sum & 0x3F)};
    default: {
        const unsigned crc = crcOf(covered);
        return {toChar((crc >> 12) & 0x0F), toChar((crc >> 6) & 0x3F), toChar(crc & 0x3F)};
    }
    }
}

}  // namespace

size_t KermitInbound::wholeSize() const {
    if (held_.size() <= kLengthAt) return 0;
    const unsigned length = unChar(held_[kLengthAt]);
    if (length > 0) return kLengthAt + 1 + length;
    // Extended: the length follows the type.
    if (held_.size() < kExtendedHeader) return 0;
    return kExtendedHeader + unChar(held_[4]) * kExtendedBase + unChar(held_[5]);
}

void KermitInbound::feed(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    for (uint8_t b : bytes) {
        if (refused_) return;
        if (b == kKermitMark) {
            // A mark inside a packet starts another, as for every Kermit:
            // the broken one goes on for the program to throw away.
            out.insert(out.end(), held_.begin(), held_.end());
            held_.assign(1, b);
            continue;
        }
        if (held_.empty()) {
            out.push_back(b);
            continue;
        }
        held_.push_back(b);
        const size_t whole = wholeSize();
        if (whole > 0 && held_.size() >= std::min(whole, kLongestPacket)) complete(out);
    }
}

void KermitInbound::complete(std::vector<uint8_t>& out) {
    const bool extended = unChar(held_[kLengthAt]) == 0;
    const size_t dataAt = extended ? kExtendedHeader : kShortHeader;
    const uint8_t type = held_[kTypeAt];
    // The check is one to three bytes, as agreed: every one that fits is tried.
    for (int checkType = 1; checkType <= 3; ++checkType) {
        const size_t checkBytes = static_cast<size_t>(checkType);
        if (held_.size() < dataAt + checkBytes) continue;
        const std::span<const uint8_t> covered(held_.data() + kLengthAt, held_.size() - kLengthAt - checkBytes);
        const std::vector<uint8_t> check = checkOf(checkType, covered);
        if (!std::equal(check.begin(), check.end(), held_.end() - static_cast<std::ptrdiff_t>(checkBytes))) continue;
        const std::span<const uint8_t> data(held_.data() + dataAt, held_.size() - dataAt - checkBytes);
        if (type == kSendInit) {
            if (data.size() > kInitControlPrefix) controlPrefix_ = data[kInitControlPrefix];
            if (data.size() > kInitRepeatPrefix && data[kInitRepeatPrefix] != ' ')
                repeatPrefix_ = data[kInitRepeatPrefix];
        } else if (type == kError) {
            errorSeen_ = true;
        } else if (type == kFileHeader) {
            // Decoded with and without repeats (whether the program agreed
            // to them is its own): either form must be allowed.
            for (const std::optional<uint8_t>& repeat : {repeatPrefix_, std::optional<uint8_t>()}) {
                const std::string name = KermitDecodedName(data, controlPrefix_, repeat);
                if (!KermitNameAllowed(name) && !refused_) refused_ = name;
            }
            if (refused_) {
                held_.clear();
                return;
            }
        }
    }
    // A packet whose check fits no type is the program's to throw away.
    out.insert(out.end(), held_.begin(), held_.end());
    held_.clear();
}

std::string KermitDecodedName(std::span<const uint8_t> data, uint8_t controlPrefix,
                              std::optional<uint8_t> repeatPrefix) {
    std::string name;
    for (size_t i = 0; i < data.size(); ++i) {
        size_t count = 1;
        if (repeatPrefix && data[i] == *repeatPrefix && i + 2 < data.size()) {
            count = unChar(data[++i]);
            ++i;
        }
        uint8_t c = data[i];
        if (c == controlPrefix && i + 1 < data.size()) {
            c = data[++i];
            const bool prefixItself = c == controlPrefix || (repeatPrefix && c == *repeatPrefix);
            if (!prefixItself) c ^= kControlFlip;
        }
        name.append(count, static_cast<char>(c));
        if (name.size() > 4096) break;
    }
    return name;
}

bool KermitNameAllowed(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::vector<uint8_t> KermitCancelBytes(const std::string& text) {
    std::vector<uint8_t> out;
    std::string shown;
    for (char c : text)
        if (c >= ' ' && c < 0x7F && c != '#' && shown.size() < 80) shown.push_back(c);
    for (int checkType = 1; checkType <= 3; ++checkType) {
        std::vector<uint8_t> packet = {kKermitMark, toChar(static_cast<unsigned>(2 + shown.size() + checkType)),
                                       toChar(0), kError};
        packet.insert(packet.end(), shown.begin(), shown.end());
        const std::vector<uint8_t> check =
            checkOf(checkType, std::span<const uint8_t>(packet.data() + kLengthAt, packet.size() - kLengthAt));
        packet.insert(packet.end(), check.begin(), check.end());
        packet.push_back('\r');
        out.insert(out.end(), packet.begin(), packet.end());
    }
    out.insert(out.end(), kKermitInterrupts, kKermitInterrupt);
    return out;
}
