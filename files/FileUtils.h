// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small file utilities of the runtime.
#include <cstdint>
#include <string>
#include <vector>

// The whole file at path; empty when the file is empty or cannot be read
// (the latter logs "getbinaryfromfile: Error #" and the error's description).
std::vector<uint8_t> getbinaryfromfile(const std::string& path);

// -1 for "", 0 nothing there, 1 a file, 2 a directory (symbolic links followed).
int64_t f_PathKind(const std::string& path);

// The characters after the last "/", the whole path without "/".
std::string f_FileName(const std::string& path);
