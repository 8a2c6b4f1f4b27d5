// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Banner.h"

#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"

using zel::program::ProgramIdentity;

namespace {

// t_WindowPos codes.
constexpr int64_t kFirstLine = 1;
constexpr int64_t kLastColumn = 2;
constexpr int64_t kColumns = 4;

constexpr int64_t kSideWidth = 10;  // columns of asterisks on each side
constexpr int kSideRows = 4;

void printAsterisks(uint8_t w, int64_t count) {
    if (count > 0) t_Print(w, std::string(static_cast<size_t>(count), '*'));
}

// Characters, not bytes: the notice may hold umlauts.
int64_t characters(const std::string& utf8) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "ü" counts
    // once.
    int64_t count = 0;
    for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
    return count;
}

// Both halves are rounded down: 80 columns and 31 characters give 40 - 15 = 25.
int64_t centred(uint8_t w, const std::string& line) { return t_WindowPos(w, kColumns) / 2 - characters(line) / 2; }

}  // namespace

// Works byte by byte, so the name has to be ASCII; a multi-byte character would be torn apart by
// the blanks.
std::string BannerNameLine(const ProgramIdentity& info) {
    std::string line;
    for (char c : info.ProgramName) {
        line += c;
        line += ' ';
    }
    return line + "  " + VersionText(info.ProgramVersion);
}

std::string BannerKindLine(const ProgramIdentity& info) { return info.ProgramKind + " " + info.ProgramNotice; }

// The frame is drawn first and relies on wrapping at the right edge; the two text lines are then
// printed into its gap.
void PrintProgramBanner(uint8_t w) {
    const ProgramIdentity info = ProgramInfo();
    const std::string line1 = BannerNameLine(info);
    const std::string line2 = BannerKindLine(info);

    t_CursorHome(w);
    t_ClearEndOfWindow(w);
    t_Inverse(w);
    // The line wraps: the whole first line and ten columns of the second.
    printAsterisks(w, t_WindowPos(w, kColumns) + kSideWidth);
    t_ClearEndOfLine(w);
    // Each pass fills the last ten columns of one row and, by wrapping, the first ten of the next.
    // Four passes lead from row 1 to the left side of row 5.
    for (int i = 0; i < kSideRows; ++i) {
        if (i > 0) t_ClearEndOfLine(w);
        t_Htab(w, t_WindowPos(w, kLastColumn) - (kSideWidth - 1));
        printAsterisks(w, 2 * kSideWidth);
    }
    t_ClearEndOfLine(w);
    t_Htab(w, t_WindowPos(w, kLastColumn) - (kSideWidth - 1));
    // Ten asterisks finish row 5, the rest fill row 6.
    printAsterisks(w, t_WindowPos(w, kColumns) + kSideWidth);

    t_Vtab(w, t_WindowPos(w, kFirstLine) + 2);
    t_Htab(w, centred(w, line1));
    t_Print(w, line1);
    t_Vtab(w, t_WindowPos(w, kFirstLine) + 4);
    t_Htab(w, centred(w, line2));
    t_Print(w, line2);

    t_Normal(w);
    // Back to the frame's bottom row, so that the t_Cr starts from there and not from the text.
    t_Vtab(w, t_WindowPos(w, kFirstLine) + 6);
    t_Cr(w);
}
