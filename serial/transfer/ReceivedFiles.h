// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where received files end up: lrzsz writes into a fresh private folder
// inside the target folder, and each finished file then moves beside the
// others under a name that replaces nothing ("NAME (1)", "NAME (2)", …).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A name a file may be received under: not empty, no "/", not "." or "..",
// no NUL.
bool IsPlainFileName(const std::string& name);

// The name a received file is stored under: every control character (C0,
// DEL, C1) and every byte that is not part of well-formed UTF-8 becomes "_",
// and a leading "-" becomes "_-", so that a later "ls" shows no escape
// sequence and no command takes the name for an option.
std::string SafeFileName(const std::string& name);

// The folder to receive into: `wanted`, made when it is missing (a fresh
// account has no ~/Downloads), else the home folder; nothing when neither
// can be written.
std::optional<std::string> UsableReceiveFolder(const std::string& wanted);

// "NAME (n)": the number goes before the last extension ("a (1).txt"), except
// for names whose only dot leads ("(1)" after ".profile").
std::string NumberedName(const std::string& name, unsigned number);

// Makes a private folder for lrzsz inside `folder`; its path, or nothing
// (errno set) when it cannot be made.
std::optional<std::string> MakeReceiveFolder(const std::string& folder);

// Moves `file` (a plain name inside `from`) into `to` as `name` or the
// first numbered form of it that does not exist; never replaces a file. The
// name used, or nothing when a name is not plain or the move failed.
std::optional<std::string> MoveWithoutReplacing(const std::string& from, const std::string& file, const std::string& to,
                                                const std::string& name);

// The regular files inside a folder (not below), by name.
std::vector<std::string> FilesIn(const std::string& folder);

// The bytes of the regular files inside a folder (not below) so far: what a
// receiving program has written.
uint64_t BytesIn(const std::string& folder);

// The bytes free for us on the folder's file system (statvfs), if known.
std::optional<uint64_t> FreeBytesAt(const std::string& folder);

// Removes the private folder and whatever it still holds.
void RemoveReceiveFolder(const std::string& folder);
