// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/device/PortHolders.h"

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Finds the processes that have a character device open by matching device numbers against their
// descriptors under /proc, and names the group that may use a device. Process numbers are
// collected and sorted first, then each process is inspected until the limit is reached. Failed
// lookups shorten or empty the result.
constexpr const char* kProc = "/proc";

using Directory = std::unique_ptr<DIR, int (*)(DIR*)>;
Directory openDirectory(const std::string& path) { return {::opendir(path.c_str()), ::closedir}; }

// Rejects the empty name and entries such as "." or "self"; "12a" fails at its last character.
bool isNumber(const char* name) {
    if (!*name) return false;
    for (const char* c = name; *c; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
    return true;
}

// Whether one of the process's descriptors is the device.
bool holds(const std::string& process, dev_t device) {
    const std::string fds = process + "/fd";
    Directory dir = openDirectory(fds);
    if (!dir) return false;  // gone, or not ours to look at
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isNumber(entry->d_name)) continue;
        struct stat info {};
        // stat follows the descriptor's link to what it is open on, without opening it.
        if (::stat((fds + "/" + entry->d_name).c_str(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == device)
            return true;
    }
    return false;
}

// Gives an empty name when comm cannot be read, as when the process has just ended; the holder is
// still listed.
std::string commandOf(const std::string& process) {
    std::string command;
    std::ifstream comm(process + "/comm");
    std::getline(comm, command);
    return command;
}

}  // namespace

std::vector<TamPortHolder> TamPortHolders(const std::string& path, size_t limit) {
    struct stat info {};
    if (limit == 0 || ::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return {};
    std::vector<pid_t> pids;
    if (Directory proc = openDirectory(kProc)) {
        while (const dirent* entry = ::readdir(proc.get()))
            if (isNumber(entry->d_name)) pids.push_back(static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10)));
    }
    // readdir promises no order, so sorting comes before the limit: of holders 300 and 20, a limit
    // of 1 keeps 20.
    std::sort(pids.begin(), pids.end());
    std::vector<TamPortHolder> holders;
    for (pid_t pid : pids) {
        const std::string process = std::string(kProc) + "/" + std::to_string(pid);
        if (!holds(process, info.st_rdev)) continue;
        holders.push_back({pid, commandOf(process)});
        if (holders.size() == limit) break;
    }
    return holders;
}

std::string TamDeviceAccessGroup(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    // Both bits are needed: mode 0660 passes, 0640 gives an empty name.
    if ((info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) return {};
    group entry{};
    group* found = nullptr;
    // Backs the strings in entry; a group record too long for it fails the lookup, giving an empty
    // name.
    std::string buffer(4096, '\0');
    if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return found->gr_name;
}
