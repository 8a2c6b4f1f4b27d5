// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text log of received lines: each line as "YYYY-MM-DD HH:MM:SS.mmm
// text" in local time, UTF-8 decoded from the port's set, controls left out.
// The raw capture (ReceiveCapture) is a separate file and stays as it is.
#include "emulation/Charset.h"
#include "serial/monitor/LineSplitter.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

// "YYYY-MM-DD HH:MM:SS.mmm" in local time for absolute milliseconds.
std::string LogLineStamp(int64_t absoluteMs);
// The folder logs go to when the user names none:
// $XDG_STATE_HOME/zelterminal/logs, or ~/.local/state/zelterminal/logs.
// Empty when neither variable is set.
std::string DefaultLogFolder();
// A file name (no folder) of the port and the start time, such as
// "ttyUSB0_2027-01-04_14-53-44.log": only letters, digits, '-', '_' and '.'
// of the port's last part, so no port name makes a path.
std::string LogFileName(std::string_view port, int64_t startAbsoluteMs);
// Creates the folder and its parents; false when it cannot.
bool MakeFolders(const std::string& folder);

namespace zel::serial {

class LineLog {
public:
    // Starts appending to path (created when missing); an empty path stops.
    // False, with a log line, when the file cannot be opened.
    bool start(const std::string& path);
    void stop() { start(""); }
    bool on() const;
    std::string path() const;

    // Writes the lines these bytes complete, stamped with the time of the
    // chunk their first byte came in. 0, or the errno that stopped the log
    // (which then is off).
    int received(std::span<const uint8_t> bytes, int64_t nowMs, zel::emulation::Charset charset);

private:
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::string path_;
    LineSplitter splitter_;
    int64_t lineStartMs_ = 0;
};

LineLog& SharedLineLog();

}  // namespace zel::serial
