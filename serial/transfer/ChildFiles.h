// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The regular file a child process has open beyond its standard input,
// output and error, and how far it has read or written it (/proc): the
// progress of a program that reports none.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

struct ChildFile {
    std::string Path;
    uint64_t Position = 0;
    uint64_t Size = 0;
    dev_t Device = 0;
    ino_t Inode = 0;
};

std::optional<ChildFile> OpenFileOf(pid_t pid);
