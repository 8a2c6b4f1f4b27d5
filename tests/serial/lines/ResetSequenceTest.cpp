// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/lines/ResetSequence.h"

#include <gtest/gtest.h>

namespace {

using zel::lines::ParseResetSequence;
using zel::lines::ResetChoice;
using zel::lines::ResetStep;
using Kind = ResetStep::Kind;

// Checks that a reset text is turned into an ordered list of steps, or into no list at all once
// any part of it is off. A table of texts covers spelling, blanks and the range of a wait, and
// generated texts probe the limits on steps and length. The second test feeds the texts behind the
// built-in choices back through the same parser.
TEST(ResetSequenceTest, StepsAreReadAsWrittenAndAnythingElseIsRefused) {
    using Steps = std::vector<ResetStep>;
    const struct {
        std::string text;
        std::optional<Steps> steps;
    } cases[] = {
        {"DTR=0 RTS=1 wait 100 RTS=0", Steps{{Kind::Dtr, 0}, {Kind::Rts, 1}, {Kind::Wait, 100}, {Kind::Rts, 0}}},
        {"  dtr=1\twait 0\n Rts=0 ", Steps{{Kind::Dtr, 1}, {Kind::Wait, 0}, {Kind::Rts, 0}}},
        {"wait 10000", Steps{{Kind::Wait, 10000}}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"DTR=2", std::nullopt},
        {"DTR=", std::nullopt},
        {"DTR = 0", std::nullopt},
        {"DSR=1", std::nullopt},
        {"wait", std::nullopt},
        {"wait 10001", std::nullopt},
        {"wait -5", std::nullopt},
        {"wait 99999999999999999999", std::nullopt},
        {"wait 1e3", std::nullopt},
        {"DTR=0 wait 100 reboot", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseResetSequence(c.text), c.steps) << c.text;

    // Bounded: a far end's settings file cannot make it run for ever.
    std::string many;
    for (size_t i = 0; i < zel::lines::kMostResetSteps; ++i) many += "DTR=1 ";
    EXPECT_TRUE(ParseResetSequence(many));
    EXPECT_FALSE(ParseResetSequence(many + "DTR=0"));
    // The one step at the end would parse by itself, so the refusal comes from the length of the
    // blanks before it.
    EXPECT_FALSE(ParseResetSequence(std::string(zel::lines::kLongestResetText + 1, ' ') + "DTR=1"));
}

TEST(ResetSequenceTest, EveryChoiceHasAValidSequenceOrTheUsersOwn) {
    // "bogus" is no valid step, so parsing succeeds only if these choices ignore the user's text.
    for (ResetChoice choice : {ResetChoice::DtrPulse, ResetChoice::Esp})
        EXPECT_TRUE(ParseResetSequence(zel::lines::ResetSequenceText(choice, "bogus"))) << static_cast<int>(choice);
    EXPECT_EQ(zel::lines::ResetSequenceText(ResetChoice::Custom, "RTS=1"), "RTS=1");
    EXPECT_STREQ(zel::lines::ResetChoiceTitle(static_cast<ResetChoice>(99)), "eigene Folge");
}

}  // namespace
