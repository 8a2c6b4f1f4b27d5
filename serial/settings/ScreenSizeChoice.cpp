// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/settings/ScreenSizeChoice.h"

#include "emulation/EmulationRegistry.h"
#include "runtime/text/NativeCodes.h"

#include <algorithm>
#include <charconv>

namespace zel::serial {
namespace {

// Turns a size setting such as "132×43" into columns and lines and back, and picks the font cell
// with which such a window fits a screen. FixedSizeNamed cuts the text at the sign and hands each
// half to number, which refuses whatever is not a whole number in range. SizeName writes the sign
// FixedSizeNamed looks for first, so a size within the limits survives the round trip.
constexpr std::string_view kTimes = "×";

std::optional<int64_t> number(std::string_view text, int64_t least, int64_t most) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the check of `end` is what
    // refuses "80 " or "80a".
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<FixedSize> FixedSizeNamed(std::string_view name) {
    size_t at = name.find(kTimes);
    // The sign is longer than one byte in UTF-8, an "x" is one: the lines start `width` bytes
    // after `at`.
    size_t width = kTimes.size();
    if (at == std::string_view::npos) {
        at = name.find_first_of("xX");
        width = 1;
    }
    if (at == std::string_view::npos) return std::nullopt;
    const auto columns = number(name.substr(0, at), zel::text::kScreenColumnsLeast, zel::text::kScreenColumnsMost);
    const auto lines = number(name.substr(at + width), zel::text::kScreenLinesLeast, zel::text::kScreenLinesMost);
    if (!columns || !lines) return std::nullopt;
    return FixedSize{*columns, *lines};
}

std::string SizeName(FixedSize size) {
    return std::to_string(size.columns) + std::string(kTimes) + std::to_string(size.lines);
}

uint8_t CellForScreen(FixedSize size, int64_t screenWidth, int64_t screenHeight, int64_t extraWidth,
                      int64_t extraHeight) {
    constexpr int64_t kLargeWidth = 16, kLargeHeight = 32;
    // A quarter smaller is a zoom step; smaller still, the small cells read better.
    constexpr double kLeastScale = 0.75;
    if (screenWidth <= 0 || screenHeight <= 0) return kScreenCellLarge;  // no screen to fit
    const double width = double(size.columns * kLargeWidth + std::max<int64_t>(0, extraWidth));
    const double height = double(size.lines * kLargeHeight + std::max<int64_t>(0, extraHeight));
    // The tighter direction decides: 132×43 without a frame needs 2112 x 1376, so 1920 x 1080
    // gives min(0.91, 0.78) and large cells, 1366 x 768 gives 0.56 and small ones.
    const double scale = std::min(double(screenWidth) / width, double(screenHeight) / height);
    return scale >= kLeastScale ? kScreenCellLarge : kScreenCellSmall;
}

bool EmulationTakesSize(std::string_view emulation) { return emulation == TitleOf(EmulationId::Ansi); }

}  // namespace zel::serial
