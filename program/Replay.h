// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replaying a capture: the file goes through the decoder, the receive buffer
// and the main program as if it had arrived on the line, then the terminal
// window's text and picture are handed out. Serves tests, bug reports and
// documentation.
#include "program/CommandLine.h"
#include "render/WindowImage.h"

#include <functional>
#include <string>

class ZelTerminalController;

inline constexpr size_t kReplayChunk = 1024;  // the most the serial layer reads at once
inline constexpr const char* kReplayPortName = "Wiedergabe";

namespace zel::program {
struct ReplayResult {
    int exitStatus = 0;  // 0 done; 1 the file could not be read or the program did not take it
    std::string error;   // one German line when exitStatus != 0
    std::string screenText;
};
}  // namespace zel::program

// Runs on a thread of its own while the main thread and the program thread
// run (it waits for both). Waits for the main program's start-up, opens a
// stand-in port with the settings of a fresh port plus `options`, feeds
// options.replayFile in chunks of kReplayChunk bytes, waits until the main
// program has printed everything, writes the screen text (each cell as the
// character it shows, rows ended by "\n") to options.screenTextFile when given, and hands window 0's picture
// (nullptr when there is none) to onPicture, on this thread.
zel::program::ReplayResult RunReplay(ZelTerminalController& controller, const zel::program::CommandLine& options,
                                     const std::function<void(const zel::render::ImageRef&)>& onPicture);
