// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Kermit packets from the far end on their way to gkermit: each is held
// until it is whole, so that a file header naming a folder ("../x", "/etc/x")
// never reaches the program, which would write there; an error packet is
// noted as the far end's cancel. And the packets we send to cancel.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr uint8_t kKermitMark = 0x01;       // SOH starts every packet
inline constexpr uint8_t kKermitInterrupt = 0x03;  // three of them end a gkermit at once
inline constexpr size_t kKermitInterrupts = 3;

class KermitInbound {
public:
    // Bytes from the far end; what may go on to the program is appended to
    // `out`. Bytes outside packets pass at once.
    void feed(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);
    bool errorSeen() const { return errorSeen_; }
    // The first name refused; from it on nothing more goes to the program.
    const std::optional<std::string>& refusedName() const { return refused_; }
    // The longest packet (extended length) held, mark to check.
    static constexpr size_t kLongestPacket = 4 + 3 + 94 * 95 + 94;

private:
    void complete(std::vector<uint8_t>& out);
    // The packet's whole size once its header is there; 0: not yet known.
    size_t wholeSize() const;
    std::vector<uint8_t> held_;
    uint8_t controlPrefix_ = '#';
    std::optional<uint8_t> repeatPrefix_;
    bool errorSeen_ = false;
    std::optional<std::string> refused_;
};

// The file name a file header's data carries, decoded with the sender's
// control prefix (and repeat prefix, when one is given).
std::string KermitDecodedName(std::span<const uint8_t> data, uint8_t controlPrefix,
                              std::optional<uint8_t> repeatPrefix);
// Whether a name from the far end may reach gkermit: no folder in it.
bool KermitNameAllowed(const std::string& name);

// An error packet with `text`, once with each block check, so that the far
// end takes one whichever it agreed on; then the interrupts that end a
// gkermit that still waits.
std::vector<uint8_t> KermitCancelBytes(const std::string& text);
