// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A raw copy of everything received, appended to a file (--log): for bug
// reports and for replaying a session later. The bytes sent can be kept in a
// second file the same way (a session capture).
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace zel::serial {
// Starts appending to path (created when missing); an empty path stops.
// False, with a log line, when the file cannot be opened.
bool SetReceiveCapture(const std::string& path);
// Appends a received chunk, unchanged, when a capture is on. A capture that
// cannot write (disk full, its file or folder deleted) is stopped, with a log
// line and the failure listener told.
void CaptureReceived(std::span<const uint8_t> chunk);
// True while received bytes are captured.
bool ReceiveCaptureOn();

// The same for the bytes sent to the line.
bool SetSendCapture(const std::string& path);
void CaptureSent(std::span<const uint8_t> bytes);

// Called once for each capture that stopped because it could not write, with
// one German sentence for the user; on the thread that appended, outside any
// lock. An empty function removes the listener.
void SetCaptureFailureListener(std::function<void(const std::string& message)> listener);
}  // namespace zel::serial
