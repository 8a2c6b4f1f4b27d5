// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/ChildFiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Finds a regular file that a process holds open by walking /proc/PID/fd, and tells its path,
// offset, size and identity. OpenFileOf returns the first entry that passes all its checks, with
// the offset positionOf reads from the matching fdinfo. The process runs on meanwhile, so a
// descriptor can vanish between two steps; that entry is then skipped and the search goes on.
constexpr int kFirstOwnDescriptor = 3;  // after standard input, output and error
// A program that opens more than this is not one of ours to follow.
constexpr int kMostLooked = 256;

std::optional<uint64_t> positionOf(const std::string& fdinfo) {
    FILE* in = std::fopen(fdinfo.c_str(), "re");
    if (!in) return std::nullopt;
    unsigned long long pos = 0;
    // The blank in the format also matches the tab that follows "pos:".
    const bool found = std::fscanf(in, "pos: %llu", &pos) == 1;
    std::fclose(in);
    if (!found) return std::nullopt;
    return pos;
}

}  // namespace

std::optional<ChildFile> OpenFileOf(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir((proc + "/fd").c_str()), ::closedir);
    if (!dir) return std::nullopt;
    int looked = 0;
    while (dirent* entry = ::readdir(dir.get())) {
        if (++looked > kMostLooked) break;
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Drops "." and ".." too, which have no digits.
        if (end == entry->d_name || *end != '\0' || fd < kFirstOwnDescriptor) continue;
        const std::string link = proc + "/fd/" + entry->d_name;
        struct stat info {};
        // stat follows the link to the open file itself, so pipes, sockets and terminals fall out
        // here.
        if (::stat(link.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        char target[4096];
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        const auto position = positionOf(proc + "/fdinfo/" + entry->d_name);
        if (!position) continue;
        // readlink writes no terminating zero, hence the length `n`.
        return ChildFile{std::string(target, static_cast<size_t>(n)), *position, static_cast<uint64_t>(info.st_size),
                         info.st_dev, info.st_ino};
    }
    return std::nullopt;
}
