// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of a ZMODEM session sent by the far end, for the receiver that
// runs here. The sender's ZFIN ends it: every file has arrived and been
// acknowledged by then. Our receiver answers with its own ZFIN and would
// then wait for the sender's "OO" ("over and out"), ten seconds at a time,
// three times. A sender on a terminal loses that "OO" whenever it ends
// before the line took it: lrzsz flushes its terminal on exit, and on a
// pseudo-terminal (a login over the network, a container) that throws away
// what the other side has not read yet. So the receiver is handed the "OO"
// here as soon as it has taken the ZFIN, and what the far end sends after
// the ZFIN's line end is the terminal's: its own "OO", when it comes, is
// taken off the start of it.
#include "serial/transfer/ZmodemStart.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::string_view kZmodemOverAndOut = "OO";

class ZmodemSessionEnd {
public:
    // How many leading bytes of this chunk from the far end still belong to
    // the session: all of them until the ZFIN, then only its line end.
    size_t sessionPart(std::span<const uint8_t> bytes);
    bool ended() const { return ended_; }

private:
    ZmodemEnd end_;
    bool ended_ = false;
    size_t lineEndLeft_ = 0;
};

// Of the far end's bytes after the session, how many leading ones are its
// "OO"; `left` counts the letters still expected and drops to 0 at the
// first other byte.
size_t ZmodemOverAndOutPart(int& left, std::span<const uint8_t> bytes);
