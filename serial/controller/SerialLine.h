// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program thread does with the line.
#include <cstdint>
#include <string_view>

// Queues the UTF-8 bytes of text for the open port and returns at once;
// always logs. False when nothing is open or the send queue is full (then
// the text is refused with the bell).
bool s_SerialSendString(std::string_view text);

namespace zel::serial {
// The cursor report a far end asked for (ANSI DSR 6: "ESC [ line ; column R"),
// sent while connected when n is the terminal window. Called by the text
// runtime on the printing thread without its lock; a full send queue drops it.
void SendCursorReport(uint8_t n, int64_t line, int64_t column);
}  // namespace zel::serial

// Ten unit separators, then the port is closed and opened again.
void s_SerialPortReset();

namespace zel::serial {
// Holds the line in break for a quarter of a second (after what was sent
// before), while connected; waits for it.
void SendBreak();
}  // namespace zel::serial

// Appends the text, background and border colour commands of the terminal
// colours to the receive buffer.
void s_SerialApplyColors();
// Empties the receive buffer, drops what the open port's driver (or server)
// holds unread, and waits (up to a second) until the line has been quiet
// for 100 ms; chunks meanwhile are discarded.
void s_SerialBufferFlush();
