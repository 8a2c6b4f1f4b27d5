// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal window's size a port asks for ("Größe"): a fixed one of
// columns and lines, or the window's own, which follows the window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kFollowWindowSize = "dem Fenster folgen";
inline constexpr std::array<std::string_view, 7> AvailableScreenSizes = {
    "80×24", "80×25", "100×30", "120×40", "132×24", "132×43", kFollowWindowSize,
};

namespace zel::serial {
struct FixedSize {
    int64_t columns = 0, lines = 0;
    bool operator==(const FixedSize&) const = default;
};
// "132×43" (or "132x43"): columns and lines within what a text screen can
// take; nothing for any other text, "dem Fenster folgen" and "".
std::optional<FixedSize> FixedSizeNamed(std::string_view name);
// The setting's spelling of a size: "132×43".
std::string SizeName(FixedSize size);
// Whether the setting is a size of one of the two kinds.
inline bool ValidSizeSetting(std::string_view name) {
    return name == kFollowWindowSize || FixedSizeNamed(name).has_value();
}
// The window font's cell for a fixed size on a screen of screenWidth x
// screenHeight, the window's frame adding `extraWidth` and `extraHeight` to
// the picture: 16 x 32 (kScreenCellLarge) while that window fits the screen
// at three quarters of its size at least, else 8 x 16 (kScreenCellSmall).
uint8_t CellForScreen(FixedSize size, int64_t screenWidth, int64_t screenHeight, int64_t extraWidth,
                      int64_t extraHeight);
// Only the ANSI/VT100 emulation takes a size of the user's choice; the
// vintage ones keep their fixed screens.
bool EmulationTakesSize(std::string_view emulation);
}  // namespace zel::serial
