// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramInfo.h"

#include "platform/Platform.h"

#include <sys/stat.h>

using zel::program::ProgramIdentity;

namespace {

// Keeps the program's identity and its library folders, and formats version numbers. One mutex
// guards both the identity and the folders, and readers get copies, so no reference to shared
// strings leaves the lock. SetLibraryPath works out the folder from the platform's bundle path
// through LibraryPathFor and stores it; until then DefaultDirectory answers with the desktop
// folder.
std::mutex& infoMutex() {
    static std::mutex m;
    return m;
}

ProgramIdentity& info() {
    static ProgramIdentity i;
    return i;
}

struct Folders {
    std::string library;
    std::string defaultDirectory;
    bool defaultSet = false;
};

Folders& folders() {
    static Folders f;
    return f;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a path ending in "/": everything up to the last "/".
std::string withTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Trailing slashes go first, so that the last slash left is the one before the folder's own name:
// "/usr/bin/" becomes "/usr/bin" and yields "/usr/". The root "/" keeps its single slash and is
// its own parent.
std::string parentFolder(const std::string& folderWithSlash) {
    std::string f = folderWithSlash;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    const size_t slash = f.rfind('/');
    if (slash == std::string::npos) return "./";
    return f.substr(0, slash + 1);
}

}  // namespace

ProgramIdentity ProgramInfo() {
    std::lock_guard lock(infoMutex());
    return info();
}

void SetProgramInfo(const ProgramIdentity& i) {
    std::lock_guard lock(infoMutex());
    info() = i;
}

std::string VersionText(int64_t hundredths) {
    // Whole-number arithmetic: exact for every value and never touched by a
    // locale's decimal comma.
    const bool negative = hundredths < 0;
    // Negated as unsigned, because the smallest int64_t has no positive counterpart and negating
    // it as signed would overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
    const uint64_t cents = magnitude % 100;
    // The sign is written separately, since the whole part of a small negative value is 0 and
    // would lose it: -7 gives "-0.07".
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
}

std::string LibraryPath() {
    std::lock_guard lock(infoMutex());
    return folders().library;
}

std::string DefaultDirectory() {
    {
        std::lock_guard lock(infoMutex());
        if (folders().defaultSet) return folders().defaultDirectory;
    }
    // Asked outside the lock, so the platform call does not hold up other readers.
    return zel::platform().desktopFolder();
}

std::string LibraryPathFor(const std::string& executableFolder, uint8_t) {
    const std::string beside = withTrailingSlash(executableFolder);
    if (isFolder(beside + "ZelBasicLibrary/")) return beside + "ZelBasicLibrary/";
    return parentFolder(beside) + "share/zelterminal/ZelBasicLibrary/";
}

void SetLibraryPath(uint8_t kind) {
    // The bundle path is the executable's folder with the application's name
    // last: the library sits beside the executable, not inside that name.
    const std::string bundle = zel::platform().bundlePath();
    const size_t slash = bundle.find_last_of('/');
    // "/opt/zel/App" gives "/opt/zel". For "/App" the slash is at 0, and one character is kept so
    // that the result is "/" and not empty.
    const std::string executableFolder = slash == std::string::npos ? "." : bundle.substr(0, slash == 0 ? 1 : slash);
    const std::string path = LibraryPathFor(executableFolder, kind);
    // Locked only for the store, after the file system has been checked. The three fields change
    // together, so a reader never sees defaultSet without its directory.
    std::lock_guard lock(infoMutex());
    folders().library = path;
    folders().defaultDirectory = path;
    folders().defaultSet = true;
}

void ResetProgramInfoForTests() {
    std::lock_guard lock(infoMutex());
    info() = ProgramIdentity{};
    folders() = Folders{};
}
