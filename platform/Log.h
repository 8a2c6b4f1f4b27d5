// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One English log line per call on standard output. Tests can capture the
// lines instead of (or as well as) printing them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

void logLine(std::string_view line);

// A further receiver of every log line (the system console keeps them).
// It is called in the order of the lines with the log's lock held, so it
// must be quick and must not log. An empty function removes it.
void setLogSink(std::function<void(std::string_view)> sink);

// While a capture is alive every log line is also appended to it; lines still
// reach standard output unless `quiet` is set.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view line) const;
    size_t count(std::string_view line) const;
    void clear();

private:
    friend void logLine(std::string_view);
    void add(std::string_view line);
    bool quiet_;
    LogCapture* previous_;
    mutable std::vector<std::string> lines_;
};

}  // namespace zel
