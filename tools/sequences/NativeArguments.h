// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The native emulation's commands with argument bytes: what the bytes are,
// with an example, and the coordinate encoding of the graphics commands.
#include <cstdint>
#include <string>
#include <string_view>

namespace seq {

struct ArgumentForm {
    std::string placeholders;  // "r c", "A B C D"
    std::string meaning;
    std::string example;       // argument bytes
    std::string exampleLabel;  // "line 5, column 10"
};

// The form of `command` (a NativeCommand) taking `count` bytes.
ArgumentForm argumentForm(uint8_t command, int count);

// x and y as the four bytes A B C D of the graphics commands.
std::string encode2x12bit(int x, int y);

}  // namespace seq
