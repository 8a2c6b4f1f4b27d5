// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes through an emulation as the program decodes them, with what came of
// them: the native codes, the answers to the line and the other effects.
#include <string>
#include <string_view>
#include <vector>

namespace seq {

// The text window and colours the examples are decoded for.
inline constexpr int kColumns = 80;
inline constexpr int kRows = 24;
inline constexpr int kFontColour = 12;
inline constexpr int kBackgroundColour = 0;

struct Outcome {
    std::string native;
    std::vector<std::string> answers;
    std::vector<std::string> effects;  // "graphics window 640×400", "title …"
};

// The two line-end settings of the port ("LF als CR", "CR nur an den Zeilenanfang").
struct LineEnds {
    bool makeLFCR = false;
    bool crMovesToColumnOne = false;
};

// A fresh, connected terminal of that emulation decodes the bytes.
Outcome decode(std::string_view emulation, std::string_view bytes, LineEnds lineEnds = {});

// The outcome in words: "`kCtrlUp`; answers `ESC [?1;2c`; cursor hidden".
std::string describe(const Outcome& outcome);

}  // namespace seq
