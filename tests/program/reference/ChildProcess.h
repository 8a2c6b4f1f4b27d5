// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a program of the reference comparison: its environment exactly as
// given, its output into a file, and never longer than a deadline.
#include <chrono>
#include <string>
#include <vector>

using Deadline = std::chrono::steady_clock::time_point;

struct ChildRun {
    bool started = false;   // false: it could not be started (error says why)
    bool timedOut = false;  // killed at the deadline
    int exitStatus = -1;    // its exit status; -1 when a signal ended it
    std::string error;

    bool succeeded() const { return started && !timedOut && exitStatus == 0; }
};

// Runs argv[0] (looked up in PATH) with argv and exactly env, standard input
// from /dev/null, standard output and error into outputPath (truncated).
ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const std::string& outputPath, Deadline deadline);
