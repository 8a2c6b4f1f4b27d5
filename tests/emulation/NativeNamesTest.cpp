// The test helper that spells native byte strings by name.
#include "DecoderHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace conn;

// Checks that spellNative names native bytes, counts repeats and quotes text, and that a Native
// value is printed in the same words.
TEST(NativeNames, Spelling) {
    struct Case {
        std::string bytes;
        const char* spelled;
    };
    const std::vector<Case> cases = {
        {bytes({kCtrlHome}) + repeat(5, kCtrlDown) + repeat(10, kCtrlRight) + "x",
         "Home Down\u00D75 Right\u00D710 'x'"},
        {"", "(nothing)"},
        {bytes({kCtrlEscape, kEscTextColour + 2, kCtrlEscape, kEscBorder + 15, kCtrlEscape, kEscTab20}),
         "Esc TextColour(2) Esc Border(15) Esc Tab20"},
        {bytes({kCtrlEscape, 'a'}), "Esc 'a'"},
        {bytes({kCtrlEscape}), "Esc"},
        {bytes({9, 0xE9}) + "ab" + bytes({kCtrlReturn}), "Code9 Byte233 'ab' Return"},
    };
    for (const Case& c : cases) EXPECT_EQ(spellNative(c.bytes), c.spelled);
    // Goes through GoogleTest's own printing, the way a failed EXPECT_EQ shows its values, so it
    // fails if PrintTo is no longer picked up.
    EXPECT_EQ(testing::PrintToString(native(bytes({kCtrlUp, kCtrlUp}))), "Up\u00D72");
}

}  // namespace
