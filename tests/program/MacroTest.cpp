// SPDX-License-Identifier: GPL-3.0-or-later
// Macros: parsed from the user's lines, run by the one sender as typed keys,
// waiting for the far end's text, stopped on request.
#include "ProgramFixture.h"

#include "serial/controller/Macros.h"
#include "serial/controller/Paste.h"

#include <gtest/gtest.h>

namespace {

using zel::serial::MacroStep;
using zel::serial::ParseMacroSteps;
using Kind = MacroStep::Kind;

// The table pairs each text with the steps and the errorLine it must give. errorLine counts from
// 1, and 0 stands for success. A malformed line discards the steps before it too: "send ok"
// followed by "send \xZZ" gives no steps and errorLine 2.
TEST(MacroStepsTest, EachLineIsOneStepAndAMalformedLineIsNamed) {
    using Steps = std::vector<MacroStep>;
    const struct {
        const char* text;
        Steps steps;
        size_t errorLine;
    } cases[] = {
        {"send root\\r\nwait 5000 Password: \npause 100\n",
         Steps{{Kind::Send, "root\r", 0}, {Kind::WaitFor, "Password: ", 5000}, {Kind::Pause, "", 100}}, 0},
        {"\n   \r\nsend \\x03\\x1b[A\\\\n\\t\r\n", Steps{{Kind::Send, "\x03\x1b[A\\n\t", 0}}, 0},
        {"send a b  c", Steps{{Kind::Send, "a b  c", 0}}, 0},
        {"", Steps{}, 0},
        {"send", Steps{}, 1},
        {"send \\q", Steps{}, 1},
        {"send \\x4", Steps{}, 1},
        {"send ok\nsend \\xZZ", Steps{}, 2},
        {"wait 100", Steps{}, 1},
        {"wait soon login:", Steps{}, 1},
        {"wait 600001 x", Steps{}, 1},
        {"pause -1", Steps{}, 1},
        {"pause 99999999999999999999", Steps{}, 1},
        {"Send x", Steps{}, 1},
        {"sleep 5", Steps{}, 1},
    };
    for (const auto& c : cases) {
        const zel::serial::MacroSteps parsed = ParseMacroSteps(c.text);
        EXPECT_EQ(parsed.steps, c.steps) << c.text;
        EXPECT_EQ(parsed.errorLine, c.errorLine) << c.text;
        EXPECT_EQ(parsed.ok(), c.errorLine == 0) << c.text;
    }
    // The loop runs once more than the limit allows. As "pause 0" is valid by itself, only the
    // number of steps can cause the error, which falls on the first line over the limit.
    std::string many;
    for (size_t i = 0; i <= zel::serial::kMostMacroSteps; ++i) many += "pause 0\n";
    EXPECT_EQ(ParseMacroSteps(many).errorLine, zel::serial::kMostMacroSteps + 1);
}

class MacroTest : public RunningProgramFixture {
protected:
    // A test that fails halfway may leave a macro in a long pause, so it is stopped and waited for
    // while the program loop still runs; the base class then ends that loop.
    void TearDown() override {
        controller->stopMacro();
        pumpUntil([&] { return !controller->macroRunning(); });
        RunningProgramFixture::TearDown();
    }
    void setMacros(const TamSerialPortPtr& port, std::vector<TamMacro> macros) { port->setMacros(std::move(macros)); }
};

TEST_F(MacroTest, AMacroTypesWaitsForTheFarEndAndGoesOn) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    // The doubled backslash reaches the parser as an escape and becomes the carriage return sent,
    // while the plain \n splits the text into its three steps.
    setMacros(port, {{"Anmelden", "send root\\r\nwait 10000 Password:\nsend geheim\\r\n"}});
    int changes = 0;
    controller->setMacroListener([&] { ++changes; });
    ASSERT_TRUE(controller->runMacro(0)) << controls.status();
    EXPECT_EQ(readAll(remote, 5), "root\r");
    // The password waits for its prompt, which comes in two pieces.
    remote.write("Pass");
    remote.write("word: ");
    EXPECT_EQ(readAll(remote, 7), "geheim\r");
    ASSERT_TRUE(pumpUntil([&] { return !controller->macroRunning(); }));
    EXPECT_EQ(controls.status(), "Makro „Anmelden“ fertig.");
    // Three steps ran, yet the listener is called only twice: steps in between are not announced.
    EXPECT_EQ(changes, 2);
}

TEST_F(MacroTest, AWaitInVainEndsItAndStopEndsAPause) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    // The unnamed first macro is reported by its position, as "Makro 1". The pause of 600000 ms
    // far outlasts the test, so only stopMacro can end the second one.
    setMacros(port, {{"", "wait 200 niemals\nsend x"}, {"Lang", "pause 600000\nsend y"}, {"", ""}, {"Kaputt", "send"}});
    ASSERT_TRUE(controller->runMacro(0));
    ASSERT_TRUE(pumpUntil([&] { return !controller->macroRunning(); }));
    EXPECT_EQ(controls.status(), "Makro „Makro 1“: der erwartete Text kam nicht rechtzeitig.");

    ASSERT_TRUE(controller->runMacro(1));
    EXPECT_FALSE(controller->runMacro(0));  // one at a time
    controller->stopMacro();
    ASSERT_TRUE(pumpUntil([&] { return !controller->macroRunning(); }));
    EXPECT_EQ(controls.status(), "Makro „Lang“ abgebrochen.");
    // The far end reads bytes in the order they were sent, so a stray x or y would arrive before
    // this z.
    ASSERT_EQ(port->queueData("z"), TamQueueResult::Queued);
    EXPECT_EQ(readAll(remote, 1), "z");  // neither x nor y went out

    // Index 2 holds an empty text, the others lie beyond the four macros set; both are answered
    // alike. The message counts from 1, so index 2 is reported as "Makro 3".
    for (size_t empty : {size_t{2}, size_t{23}, size_t{24}, size_t{1000}}) {
        EXPECT_FALSE(controller->runMacro(empty));
        EXPECT_EQ(controls.status(), "Makro " + std::to_string(empty + 1) + " ist leer.");
    }
    // The text is parsed when the macro is started, so a malformed one is refused with its title
    // and line instead of stopping midway.
    EXPECT_FALSE(controller->runMacro(3));
    EXPECT_EQ(controls.status(), "Makro „Kaputt“, Zeile 1: „send“ braucht einen Text (mit \\r, \\n, \\xHH)");
}

}  // namespace
