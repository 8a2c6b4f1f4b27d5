// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the terminal program says about itself (banner, window title) and
// where its library folder lies.
#include "platform/Translate.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace zel::program {
struct ProgramIdentity {
    std::string ProgramName = "ZelProgram";
    std::string ProgramKind = "Programm";
    int64_t ProgramVersion = 0;  // hundredths: 159 is shown as 1.59
    std::string ProgramNotice;
};
}  // namespace zel::program

// Set once at start-up on the program thread, read by the banner; copied out
// under a lock so that a reader on another thread never sees half a string.
zel::program::ProgramIdentity ProgramInfo();
void SetProgramInfo(const zel::program::ProgramIdentity& info);

// The project's version, from the build (CMake's project version).
inline constexpr int64_t kTerminalVersion = ZEL_VERSION_HUNDREDTHS;
inline constexpr const char* kTerminalName = "ZelTerminal";
inline constexpr const char* kTerminalKind = QT_TRANSLATE_NOOP("MainProgram", "Terminal-Emulation");
inline constexpr const char* kTerminalNotice = QT_TRANSLATE_NOOP("MainProgram", "Serielles Terminal für Linux");

// A version in hundredths with exactly two decimals and "." as the decimal
// mark, whatever the user's locale: 159 -> "1.59", 7 -> "0.07", -250 -> "-2.50".
std::string VersionText(int64_t hundredths);

// The library folder and the default directory (both the result of SetLibraryPath).
std::string LibraryPath();
std::string DefaultDirectory();

// The library folder for a program kind, given the folder the executable
// lies in: "ZelBasicLibrary/" beside the executable when that folder exists,
// else <prefix>/share/zelterminal/ZelBasicLibrary/ with <prefix> the folder
// above the executable's. Every kind shares that one folder.
std::string LibraryPathFor(const std::string& executableFolder, uint8_t kind);
// Computes it from the platform's bundle path and stores it in both.
void SetLibraryPath(uint8_t kind);

// Back to the values before start-up (tests only).
void ResetProgramInfoForTests();
