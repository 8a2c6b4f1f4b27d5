#include "emulation/OriginalKeys.h"

#include "emulation/AsciiCodes.h"

#include <array>
#include <string_view>

namespace {

enum Emulation : int { kVT52 = 2, kSoroc = 3, kHazeltine = 4, kADM3A = 5, kTeleVideo950 = 6 };

struct CursorKeys {
    int emulation;
    // Up, down, right, left, Home.
    std::array<std::string_view, 5> sends;
};

constexpr char kCtrlH[] = {kBS, 0}, kCtrlJ[] = {kLF, 0}, kCtrlK[] = {kVT, 0}, kCtrlL[] = {kFF, 0}, kCtrlV[] = {kSYN, 0},
               kDataLinkEscape[] = {kDLE, 0}, kCtrlCaret[] = {kRS, 0};

// From the terminals' manuals: the VT52 arrows send ESC A..D (it had no Home
// key; ESC H is its own home command); ADM-3A and Soroc the control letters
// printed on their keys, Home RS; the TeleVideo 950 Ctrl-K/V/L/H and RS; the
// Hazeltine its lead-in commands for up and down, DLE, BS and "~" DC2.
constexpr CursorKeys kCursorKeys[] = {
    {kVT52,
     {"\x1b"
      "A",
      "\x1b"
      "B",
      "\x1b"
      "C",
      "\x1b"
      "D",
      "\x1b"
      "H"}},
    {kSoroc, {kCtrlK, kCtrlJ, kCtrlL, kCtrlH, kCtrlCaret}},
    {kHazeltine, {"~\x0c", "~\x0b", kDataLinkEscape, kCtrlH, "~\x12"}},
    {kADM3A, {kCtrlK, kCtrlJ, kCtrlL, kCtrlH, kCtrlCaret}},
    {kTeleVideo950, {kCtrlK, kCtrlV, kCtrlL, kCtrlH, kCtrlCaret}},
};

// The VT52's three keys above its keypad (PF1..PF3) as F1..F3.
constexpr std::string_view kVT52Function[] = {"\x1b"
                                              "P",
                                              "\x1b"
                                              "Q",
                                              "\x1b"
                                              "R"};
// The TeleVideo 950's F1..F11: SOH, "@" + n, CR.
constexpr int kTeleVideoFunctionKeys = 11;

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

std::optional<std::string> OriginalKeyBytes(int emulation, t_KeyKind kind, int64_t value) {
    if (kind == t_KeyKind::Cursor) {
        const int index = cursorIndex(value);
        if (index < 0) return std::nullopt;
        for (const CursorKeys& keys : kCursorKeys)
            if (keys.emulation == emulation) return std::string(keys.sends[static_cast<size_t>(index)]);
        return std::nullopt;
    }
    if (kind != t_KeyKind::Function || value < kKeyF1) return std::nullopt;
    const int64_t number = value - kKeyF1;  // 0 for F1
    if (emulation == kVT52 && number < static_cast<int64_t>(std::size(kVT52Function)))
        return std::string(kVT52Function[number]);
    if (emulation == kTeleVideo950 && number < kTeleVideoFunctionKeys)
        return std::string{static_cast<char>(kSOH), static_cast<char>('@' + number), static_cast<char>(kCR)};
    return std::nullopt;
}
