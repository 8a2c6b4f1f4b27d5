// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/lines/ResetSequence.h"

#include "platform/Translate.h"

#include <array>
#include <cctype>
#include <charconv>

namespace zel::lines {
namespace {

// Supplies the text and title of each reset choice from one table and turns such a text into
// steps. The presets use the same notation as the user's own sequence, so both can go through
// ParseResetSequence(). It splits the text into words, lowers their case and checks them one by
// one; a single bad word rejects the whole text, so a caller never gets half a sequence.
struct Preset {
    ResetChoice choice;
    const char* title;
    const char* steps;
};
// An Arduino resets on DTR's edge through a capacitor; an ESP32's EN follows
// RTS while DTR stays off, so its IO0 stays high and it boots its program.
constexpr std::array<Preset, kResetChoiceCount> kPresets = {{
    {ResetChoice::DtrPulse, QT_TRANSLATE_NOOP("ResetSequence", "DTR-Impuls (Arduino)"), "DTR=0 wait 100 DTR=1"},
    {ResetChoice::Esp, QT_TRANSLATE_NOOP("ResetSequence", "ESP32/ESP8266 (RTS/DTR)"), "DTR=0 RTS=1 wait 100 RTS=0"},
    {ResetChoice::Custom, QT_TRANSLATE_NOOP("ResetSequence", "eigene Folge"), ""},
}};

std::string lower(std::string_view word) {
    std::string out(word);
    // std::tolower is undefined for negative values, which a plain char above 0x7F can have.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The views point into text, which must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        // Trailing blanks leave end equal to at, and no empty word is added.
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

std::optional<int64_t> number(std::string_view text, int64_t highest) {
    int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The end check refuses "10ms", where from_chars stops after 10. With highest 10000, "10000"
    // passes and "10001" does not; a number too big for int64_t sets error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || n < 0 || n > highest)
        return std::nullopt;
    return n;
}

}  // namespace

std::optional<std::vector<ResetStep>> ParseResetSequence(std::string_view text) {
    if (text.size() > kLongestResetText) return std::nullopt;
    const std::vector<std::string_view> list = words(text);
    std::vector<ResetStep> steps;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string word = lower(list[i]);
        ResetStep step;
        if (word == "wait") {
            if (i + 1 == list.size()) return std::nullopt;
            // ++i consumes the number, so the loop does not meet it as a word of its own.
            const auto ms = number(list[++i], kLongestResetWaitMs);
            if (!ms) return std::nullopt;
            step = {ResetStep::Kind::Wait, *ms};
        } else if (word.size() == 5 && word[3] == '=' && (word.starts_with("dtr") || word.starts_with("rts"))) {
            // With a length of 5 exactly one character follows '=', so "dtr=1" passes while
            // "dtr=2" exceeds the limit of 1.
            const auto on = number(std::string_view(word).substr(4), 1);
            if (!on) return std::nullopt;
            step = {word.starts_with("dtr") ? ResetStep::Kind::Dtr : ResetStep::Kind::Rts, *on};
        } else {
            return std::nullopt;
        }
        // Tested before adding: the 64th step is accepted, a 65th rejects the text.
        if (steps.size() == kMostResetSteps) return std::nullopt;
        steps.push_back(step);
    }
    if (steps.empty()) return std::nullopt;
    return steps;
}

std::string ResetSequenceText(ResetChoice choice, const std::string& custom) {
    for (const Preset& preset : kPresets)
        if (preset.choice == choice) return choice == ResetChoice::Custom ? custom : std::string(preset.steps);
    return custom;
}

const char* ResetChoiceTitle(ResetChoice choice) {
    for (const Preset& preset : kPresets)
        if (preset.choice == choice) return preset.title;
    // A value outside the table gets the title of Custom, in step with ResetSequenceText(), which
    // returns custom for it.
    return kPresets.back().title;
}

}  // namespace zel::lines
