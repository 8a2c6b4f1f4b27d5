// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which processes hold a device open, as far as /proc tells: only the
// descriptors of processes whose /proc entries the caller may read are seen.
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

struct TamPortHolder {
    pid_t pid = 0;
    std::string command;  // /proc/PID/comm
    bool operator==(const TamPortHolder&) const = default;
};

// The processes with a descriptor on the character device at `path` (the
// device itself, whatever name it was opened by), lowest process number
// first, at most `limit` of them. Empty when the path is no character device.
std::vector<TamPortHolder> TamPortHolders(const std::string& path, size_t limit);

// The name of the group that owns the device at `path` and may read and write
// it; empty when there is none (or the path cannot be looked at).
std::string TamDeviceAccessGroup(const std::string& path);
