#pragma once
// Native byte strings spelled by name, so that a failing decoder test says
// what went wrong in words: "Home Down×5 Right×10 'x'". Compare Native values
// (EXPECT_EQ(native(run.data), native(expected))) to get them printed so.
#include "runtime/text/NativeCodes.h"

#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace conn {

inline const char* controlName(uint8_t code) {
    switch (code) {
    case kCtrlBell: return "Bell";
    case kCtrlLeft: return "Left";
    case kCtrlDown: return "Down";
    case kCtrlClearEndOfWindow: return "ClearEndOfWindow";
    case kCtrlClearWindow: return "ClearWindow";
    case kCtrlReturn: return "Return";
    case kCtrlNormal: return "Normal";
    case kCtrlInverse: return "Inverse";
    case kCtrlReverse: return "Reverse";
    case kCtrlColumnOne: return "ColumnOne";
    case kCtrlDisplayMode0: return "DisplayMode0";
    case kCtrlDisplayMode1: return "DisplayMode1";
    case kCtrlScrollDown: return "ScrollDown";
    case kCtrlScrollUp: return "ScrollUp";
    case kCtrlHome: return "Home";
    case kCtrlClearLine: return "ClearLine";
    case kCtrlEscape: return "Esc";
    case kCtrlRight: return "Right";
    case kCtrlClearEndOfLine: return "ClearEndOfLine";
    case kCtrlUp: return "Up";
    case kCtrlDisplayMode2: return "DisplayMode2";
    default: return nullptr;
    }
}

// The escape command after kCtrlEscape, or "" when c is none.
inline std::string escapeName(uint8_t c) {
    const auto indexed = [](const char* name, int index) {
        return std::string(name) + "(" + std::to_string(index) + ")";
    };
    if (c >= kEscTextColour && c <= kEscTextColourLast) return indexed("TextColour", c - kEscTextColour);
    if (c >= kEscBackground && c <= kEscBackgroundLast) return indexed("Background", c - kEscBackground);
    if (c >= kEscBorder && c <= kEscBorderLast) return indexed("Border", c - kEscBorder);
    switch (c) {
    case kEscCursorEnd: return "CursorEnd";
    case kEscLastColumn: return "LastColumn";
    case kEscTab10: return "Tab10";
    case kEscTab20: return "Tab20";
    case kEscTab40: return "Tab40";
    default: return "";
    }
}

// The screen commands from kEscFirstScreenCommand on; "+" marks an argument byte.
inline constexpr std::string_view kScreenCommandNames[] = {
    "InsertLines+",      "DeleteLines+", "InsertCells+",  "DeleteCells+", "EraseCells+",   "ScrollRegionUp+",
    "ScrollRegionDown+", "RegionTop+",   "RegionBottom+", "GotoLine+",    "GotoColumn+",   "UpBy+",
    "DownBy+",           "RightBy+",     "LeftBy+",       "TabForward+",  "TabBackward+",  "TabSet",
    "TabClear+",         "SaveCursor",   "RestoreCursor", "SaveScreen",   "RestoreScreen", "WrapMode+",
    "ReportCursor+",     "EraseBefore+"};
static_assert(std::size(kScreenCommandNames) == kEscLastScreenCommand - kEscFirstScreenCommand + 1);

inline std::string spellNative(std::string_view bytes) {
    std::vector<std::string> tokens;
    for (size_t i = 0; i < bytes.size();) {
        const auto v = static_cast<uint8_t>(bytes[i]);
        if (v >= 32 && v < 127) {
            size_t end = i;
            while (end < bytes.size() && static_cast<uint8_t>(bytes[end]) >= 32 &&
                   static_cast<uint8_t>(bytes[end]) < 127)
                ++end;
            tokens.push_back("'" + std::string(bytes.substr(i, end - i)) + "'");
            i = end;
            continue;
        }
        ++i;
        if (v == kCtrlEscape && i < bytes.size() && static_cast<uint8_t>(bytes[i]) >= kEscFirstScreenCommand &&
            static_cast<uint8_t>(bytes[i]) <= kEscLastScreenCommand) {
            std::string_view name = kScreenCommandNames[static_cast<uint8_t>(bytes[i]) - kEscFirstScreenCommand];
            ++i;
            if (name.ends_with('+')) {
                name.remove_suffix(1);
                const int argument = i < bytes.size() ? static_cast<uint8_t>(bytes[i++]) : -1;
                tokens.push_back("Esc " + std::string(name) + "(" + std::to_string(argument) + ")");
            } else {
                tokens.push_back("Esc " + std::string(name));
            }
            continue;
        }
        if (v == kCtrlEscape && i < bytes.size()) {
            if (std::string name = escapeName(static_cast<uint8_t>(bytes[i])); !name.empty()) {
                tokens.push_back("Esc " + name);
                ++i;
                continue;
            }
        }
        if (const char* name = controlName(v))
            tokens.emplace_back(name);
        else if (v < 32)
            tokens.push_back("Code" + std::to_string(v));
        else
            tokens.push_back("Byte" + std::to_string(v));
    }
    std::string text;
    for (size_t i = 0; i < tokens.size();) {
        size_t run = 1;
        while (i + run < tokens.size() && tokens[i + run] == tokens[i]) ++run;
        if (!text.empty()) text += ' ';
        text += tokens[i];
        if (run > 1) text += "\u00D7" + std::to_string(run);
        i += run;
    }
    return text.empty() ? "(nothing)" : text;
}

struct Native {
    std::string bytes;
    bool operator==(const Native&) const = default;
};
inline Native native(std::string_view bytes) { return {std::string(bytes)}; }
inline void PrintTo(const Native& value, std::ostream* os) { *os << spellNative(value.bytes); }

}  // namespace conn
