#pragma once
// A raw copy of everything received, appended to a file (--log): for bug
// reports and for replaying a session later.
#include <cstdint>
#include <span>
#include <string>

// Starts appending to path (created when missing); an empty path stops.
// False, with a log line, when the file cannot be opened.
bool s_SetReceiveCapture(const std::string& path);
// Appends a received chunk, unchanged, when a capture is on.
void s_CaptureReceived(std::span<const uint8_t> chunk);
