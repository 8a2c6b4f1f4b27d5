// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulation/OriginalKeys.h"

#include "emulation/AsciiCodes.h"

using zel::emulation::KeyKind;

namespace {

constexpr char kCtrlH[] = {kBS, 0}, kCtrlJ[] = {kLF, 0}, kCtrlK[] = {kVT, 0}, kCtrlL[] = {kFF, 0}, kCtrlV[] = {kSYN, 0},
               kDataLinkEscape[] = {kDLE, 0}, kCtrlCaret[] = {kRS, 0};

// The VT52's three keys above its keypad (PF1..PF3) as F1..F3.
constexpr std::string_view kVT52Function[] = {"\x1b"
                                              "P",
                                              "\x1b"
                                              "Q",
                                              "\x1b"
                                              "R"};

// The TeleVideo 950's F1..F11: SOH, "@" + n, CR.
constexpr size_t kTeleVideoFunctionKeys = 11;
constexpr auto kTeleVideoFunctionBytes = [] {
    std::array<std::array<char, 3>, kTeleVideoFunctionKeys> keys{};
    for (size_t n = 0; n < keys.size(); ++n)
        keys[n] = {static_cast<char>(kSOH), static_cast<char>('@' + n), static_cast<char>(kCR)};
    return keys;
}();
constexpr auto kTeleVideoFunction = [] {
    std::array<std::string_view, kTeleVideoFunctionKeys> keys{};
    for (size_t n = 0; n < keys.size(); ++n) keys[n] = {kTeleVideoFunctionBytes[n].data(), 3};
    return keys;
}();

int cursorIndex(int64_t value) {
    switch (value) {
    case kKeyUp: return 0;
    case kKeyDown: return 1;
    case kKeyRight: return 2;
    case kKeyLeft: return 3;
    case kKeyHome: return 4;
    default: return -1;
    }
}

}  // namespace

// From the terminals' manuals: the VT52 arrows send ESC A..D (it had no Home
// key; ESC H is its own home command); ADM-3A and Soroc the control letters
// printed on their keys, Home RS; the TeleVideo 950 Ctrl-K/V/L/H and RS; the
// Hazeltine its lead-in commands for up and down, DLE, BS and "~" DC2.
constexpr OriginalKeyset kVT52Keys = {{"\x1b"
                                       "A",
                                       "\x1b"
                                       "B",
                                       "\x1b"
                                       "C",
                                       "\x1b"
                                       "D",
                                       "\x1b"
                                       "H"},
                                      kVT52Function};
constexpr OriginalKeyset kSorocKeys = {{kCtrlK, kCtrlJ, kCtrlL, kCtrlH, kCtrlCaret}, {}};
constexpr OriginalKeyset kHazeltineKeys = {{"~\x0c", "~\x0b", kDataLinkEscape, kCtrlH, "~\x12"}, {}};
constexpr OriginalKeyset kADM3AKeys = {{kCtrlK, kCtrlJ, kCtrlL, kCtrlH, kCtrlCaret}, {}};
constexpr OriginalKeyset kTeleVideo950Keys = {{kCtrlK, kCtrlV, kCtrlL, kCtrlH, kCtrlCaret}, kTeleVideoFunction};

std::optional<std::string> OriginalKeyBytes(const OriginalKeyset* keys, KeyKind kind, int64_t value) {
    if (!keys) return std::nullopt;
    if (kind == KeyKind::Cursor) {
        const int index = cursorIndex(value);
        if (index < 0) return std::nullopt;
        return std::string(keys->cursor[static_cast<size_t>(index)]);
    }
    if (kind != KeyKind::Function || value < kKeyF1) return std::nullopt;
    const int64_t number = value - kKeyF1;  // 0 for F1
    if (number >= static_cast<int64_t>(keys->function.size())) return std::nullopt;
    return std::string(keys->function[static_cast<size_t>(number)]);
}
