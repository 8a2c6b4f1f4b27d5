// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board's reset as a sequence of steps on DTR and RTS: the two usual ones
// (an Arduino's DTR pulse, an ESP32's reset into its program) and the user's
// own, written as "DTR=0 RTS=1 wait 100 RTS=0". Pure; the controller runs it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::lines {

enum class ResetChoice : int { DtrPulse = 0, Esp = 1, Custom = 2 };
inline constexpr int kResetChoiceCount = 3;

struct ResetStep {
    enum class Kind { Dtr, Rts, Wait } kind = Kind::Wait;
    int64_t value = 0;  // 0 or 1 for a line, milliseconds for a wait
    bool operator==(const ResetStep&) const = default;
};

// A far end never sees a wait longer than this, nor more steps.
inline constexpr int64_t kLongestResetWaitMs = 10'000;
inline constexpr size_t kMostResetSteps = 64;
inline constexpr size_t kLongestResetText = 512;

// The steps of a text: words "DTR=0|1", "RTS=0|1" and "wait MS", any letter
// case, separated by blanks. Nothing for a text that is not such a sequence
// (or is empty, too long or has too many steps).
std::optional<std::vector<ResetStep>> ParseResetSequence(std::string_view text);

// The sequence of a choice; for Custom, `custom`.
std::string ResetSequenceText(ResetChoice choice, const std::string& custom);

// The choice's German name (translated where it is shown, context "ResetSequence").
const char* ResetChoiceTitle(ResetChoice choice);

}  // namespace zel::lines
