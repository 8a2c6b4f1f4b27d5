// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runtime's file records: a catalogue entry and an open-file slot. They
// carry no behaviour beyond their defaults.
#include "platform/Time.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Text = std::vector<uint8_t>;

struct f_CatItem {
    std::string Name;
    std::string Path;
    std::string Kind;
    int64_t KindNum = 0;
    int64_t Size = 0;
    std::string FileType;
    std::string FileCreator;
    bool ExtHidden = false;
    double Created = zel::absoluteTime();  // the moment the record is made
    std::string CreatedStr;
    double Modified = Created;  // the same moment
    std::string ModifiedStr;
    bool ReadOnly = false;
    bool Invisible = false;
    bool Alias = false;
};

struct cpu_File {
    Text Buffer;
    int64_t Position = -1;
    bool FileIsOpen = false;
    bool BufferModified = false;
    f_CatItem Info;
};

inline constexpr int kFileSlots = 16;

namespace zel::files {
using FileSlots = std::array<cpu_File, kFileSlots>;
}  // namespace zel::files

// The sixteen open-file slots, made by the terminal main program at start.
inline zel::files::FileSlots FileTable{};
