// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/transfer/ReceivedFiles.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// More numbered names than anyone keeps in one folder: past it, give up.
constexpr unsigned kMostNumbers = 10'000;
// mkdtemp overwrites the six trailing X, so they must stay last. The leading slash lets the
// pattern be appended straight to a folder path.
constexpr const char* kFolderPattern = "/.zelterminal-empfang-XXXXXX";
}  // namespace

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string SafeFileName(const std::string& name) {
    constexpr char kStandIn = '_';
    std::string safe;
    for (size_t at = 0; at < name.size();) {
        const zel::utf8::Decoded d = zel::utf8::decode(name, at);
        // Tested on decoded code points, not on raw bytes: 0x80 to 0x9F also occur as continuation
        // bytes of ordinary letters ("ß" is C3 9F). ESC "[2Jx" turns into "_[2Jx".
        const bool control = d.codePoint < 0x20 || (d.codePoint >= 0x7F && d.codePoint <= 0x9F);
        if (!d.valid || control)
            safe += kStandIn;
        else
            safe.append(name, at, d.length);
        // The loop ends only if decode gives a length of at least one, for invalid bytes too.
        at += d.length;
    }
    if (safe.starts_with('-')) safe.insert(safe.begin(), kStandIn);
    return safe;
}

std::optional<std::string> UsableReceiveFolder(const std::string& wanted) {
    std::error_code error;
    // is_directory has to come first, because create_directories returns false for a folder that
    // already exists. Making entries in a folder takes both write and search permission.
    if (!wanted.empty() &&
        (std::filesystem::is_directory(wanted, error) || std::filesystem::create_directories(wanted, error)) &&
        ::access(wanted.c_str(), W_OK | X_OK) == 0)
        return wanted;
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::is_directory(home, error) && ::access(home, W_OK | X_OK) == 0)
        return std::string(home);
    return std::nullopt;
}

std::string NumberedName(const std::string& name, unsigned number) {
    const std::string suffix = " (" + std::to_string(number) + ")";
    // Only the last dot counts: "a.tar.gz" with 1 gives "a.tar (1).gz".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

std::optional<std::string> MakeReceiveFolder(const std::string& folder) {
    std::string path = folder + kFolderPattern;
    // mkdtemp writes the final name into the string's own buffer, so `path` holds the real folder
    // afterwards.
    if (!::mkdtemp(path.data())) return std::nullopt;
    return path;
}

std::optional<std::string> MoveWithoutReplacing(const std::string& from, const std::string& file, const std::string& to,
                                                const std::string& as) {
    if (!IsPlainFileName(file) || !IsPlainFileName(as)) return std::nullopt;
    const std::string source = from + "/" + file;
    // Round 0 tries the name as it is; the numbers start at 1.
    for (unsigned n = 0; n <= kMostNumbers; ++n) {
        const std::string name = n == 0 ? as : NumberedName(as, n);
        // renameat2 with RENAME_NOREPLACE: the check and the move are one
        // step, so a file made meanwhile is not replaced either.
        if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, (to + "/" + name).c_str(), RENAME_NOREPLACE) == 0)
            return name;
        if (errno == EEXIST) continue;
        // File systems without RENAME_NOREPLACE: a hard link fails on an
        // existing name just as well.
        if (errno == EINVAL || errno == ENOSYS) {
            // The file carries both names until the unlink, so at no moment is it without one.
            if (::link(source.c_str(), (to + "/" + name).c_str()) == 0) {
                ::unlink(source.c_str());
                return name;
            }
            if (errno == EEXIST) continue;
        }
        // Any other error has nothing to do with the name being taken, so further numbers are not
        // tried.
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened yields an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order.
    std::sort(names.begin(), names.end());
    return names;
}

uint64_t BytesIn(const std::string& folder) {
    uint64_t bytes = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        // A file may vanish between the two calls; file_size then returns the largest uintmax_t,
        // which must not enter the sum.
        const uintmax_t size = entry.file_size(error);
        if (!error) bytes += static_cast<uint64_t>(size);
    }
    return bytes;
}

std::optional<uint64_t> FreeBytesAt(const std::string& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    // f_bavail leaves out blocks reserved for root and counts in units of f_frsize: 16384 blocks
    // of 4096 bytes are 64 MiB.
    return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

void RemoveReceiveFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
