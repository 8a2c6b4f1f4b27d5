// SPDX-License-Identifier: GPL-3.0-or-later
// Typed keys: the bell while not connected, what is sent, the printer copy
// and the orange local echo; and the keyboard step of a pass.
#include "ProgramFixture.h"

#include "auxwindows/Printer.h"
#include "emulation/TerminalDecoderState.h"
#include "events/InputEvents.h"
#include "program/KeyHandling.h"
#include "program/MainProgram.h"
#include "runtime/text/Text.h"
#include "runtime/windows/CellCodes.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"

using zel::auxwindows::PrinterContents;
using zel::program::PassResult;

namespace {

// A control character is shown as the letter 64 places above it: 1 gives A, 31 gives '_'. Return
// stays as it is, while line feed and escape have names of their own. A line feed vanishes only
// when it follows a return and the port ignores it; either condition alone still prints {LF}. 127
// is not put in braces.
TEST(KeyPrinterCopyTest, ControlCharactersInBraces) {
    const struct {
        int64_t k;
        bool lastWasCR, ignoreCRLF;
        std::string copy;
    } cases[] = {
        {'a', false, false, "a"},       {' ', false, false, " "},
        {13, false, false, "\r"},       {10, false, false, "{LF}"},
        {10, true, false, "{LF}"},      {10, false, true, "{LF}"},
        {10, true, true, ""},           {27, false, false, "{Esc}"},
        {1, false, false, "{Ctrl-A}"},  {3, false, false, "{Ctrl-C}"},
        {0, false, false, "{Ctrl-@}"},  {31, false, false, "{Ctrl-_}"},
        {127, false, false, "\x7f"},    {0xE4, false, false, "\xe4"},
        {0x20AC, false, false, "\xac"},  // the low byte only
    };
    for (const auto& c : cases) EXPECT_EQ(KeyPrinterCopy(c.k, c.lastWasCR, c.ignoreCRLF), c.copy) << c.k;
}

// Below 32 only backspace, line feed, form feed and return are echoed. From 32 on, the values
// tried all are, 127 and large key values included.
TEST(KeyIsEchoedTest, OnlyFourControlCharactersEcho) {
    for (int64_t k = 0; k < 32; ++k) EXPECT_EQ(KeyIsEchoed(k), k == 8 || k == 10 || k == 12 || k == 13) << k;
    for (int64_t k : {32, 65, 127, 228, 0x20AC, 63236}) EXPECT_TRUE(KeyIsEchoed(k)) << k;
}

// The program is started but no loop thread runs, so nothing happens between the steps: each test
// calls HandleKey() or ProgramPass() itself and can check the state right after it.
class KeyHandlingTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        startProgram();
    }
    // The cursor stands one cell after the last character printed, and its position counts from 1,
    // so that character's column index is TextHpos - 2. At width 80, row 2 and column 4, this is
    // 80 + 2 = 82, the third cell of the second row. It needs a cursor that is not in the first
    // column.
    uint8_t colourAtCursorLeft() {
        RuntimeGuard guard;
        const t_Window& w = WindowTable[0];
        const int64_t cell = (w.TextVpos - 1) * w.TextWidth + (w.TextHpos - 2);
        return Memory[w.colourPlaneStart() + cell];
    }
    // Reads the same cell from the text plane; it gives the cell's code, which need not be the
    // character's Unicode value.
    char charAtCursorLeft() {
        RuntimeGuard guard;
        const t_Window& w = WindowTable[0];
        return static_cast<char>(Memory[w.TextMemoryStart + (w.TextVpos - 1) * w.TextWidth + (w.TextHpos - 2)]);
    }
    int64_t cursorLine() {
        RuntimeGuard guard;
        return WindowTable[0].TextVpos;
    }
};

// Leaves the flags for cursor keys and Alt at their defaults, so the event counts as an ordinary
// typed character unless the caller sets them.
t_Event keyEvent(int64_t value) {
    t_Event e;
    e.Kind = kKeyboardEvent;
    e.Value = value;
    return e;
}

TEST_F(KeyHandlingTest, NotConnectedOnlyRingsTheBell) {
    const int beeps = desktop->beepCount();
    const std::string before = screen();
    HandleKey('a');
    // The bell reaches the desktop only while events are handled. The result of the wait is not
    // checked because the next line compares the count itself and shows it on failure.
    pumpUntil([&] { return desktop->beepCount() == beeps + 1; });
    EXPECT_EQ(desktop->beepCount(), beeps + 1);
    EXPECT_EQ(screen(), before);
    EXPECT_FALSE(log.contains("s_SerialSendString: Called."));
}

TEST_F(KeyHandlingTest, SentAsUtf8AndEchoedInOrange) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setShouldEchoKeyboardData(true);
    port->setDumpPrinter(true);
    port->setCharset("UTF-8");
    // Settings made on the port reach the program through this call; it has to be repeated after
    // each change.
    controller->serialPreferencesUpdateHandler();
    const uint8_t colour = t_GetColor(0);

    // Three forms of one key: what is sent follows the port's character set, the printer copy
    // keeps only the low byte, and the echo is left out for control characters. 0xE4 is thus sent
    // as C3 A4 but copied as E4. Escape, control-C and tab are sent and copied, yet leave the
    // screen alone.
    const struct {
        int64_t k;
        std::string sent;
        std::string printer;
        bool echoed;
    } cases[] = {
        {'a', "a", "a", true},        {0xE4, "\xc3\xa4", "\xe4", true}, {0x20AC, "\xe2\x82\xac", "\xac", true},
        {27, "\x1b", "{Esc}", false}, {3, "\x03", "{Ctrl-C}", false},   {9, "\t", "{Ctrl-I}", false},
    };
    for (const auto& c : cases) {
        const std::string printerBefore = PrinterContents();
        const std::string screenBefore = screen();
        HandleKey(c.k);
        EXPECT_EQ(readRemote(remote, c.sent.size()), c.sent) << c.k;
        EXPECT_EQ(PrinterContents(), printerBefore + c.printer) << c.k;
        EXPECT_EQ(screen() != screenBefore, c.echoed) << c.k;
        if (c.echoed) {
            // Only the upper four bits of the colour byte are compared.
            EXPECT_EQ(colourAtCursorLeft() >> 4, kEchoColour) << c.k;
        }
        // The echo changes the text colour for its own character only; if it stayed, received text
        // would turn orange too.
        EXPECT_EQ(t_GetColor(0), colour) << "colour restored after " << c.k;
    }
    // The euro was the last key echoed, since the three after it leave the screen as it is, so the
    // cursor still stands right behind it.
    EXPECT_EQ(static_cast<uint8_t>(charAtCursorLeft()), kCellEuro);
}

// Latin-1, the vintage emulations' set: one byte a character, and what it
// cannot carry is refused with the bell, neither sent nor echoed.
TEST_F(KeyHandlingTest, Latin1SendsOneByteAndRefusesWhatItCannotCarry) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setShouldEchoKeyboardData(true);
    port->setTerminalEmulation("DEC VT52");
    controller->serialPreferencesUpdateHandler();
    HandleKey(0xE4);
    EXPECT_EQ(readRemote(remote, 1), "\xe4");
    // All three lie above 255, the last value a single Latin-1 byte can hold.
    for (int64_t k : {0x20AC, 0x161, 0x1F600}) {
        const int beeps = desktop->beepCount();
        const std::string before = screen();
        HandleKey(k);
        pumpUntil([&] { return desktop->beepCount() == beeps + 1; });
        EXPECT_EQ(desktop->beepCount(), beeps + 1) << k;
        EXPECT_EQ(screen(), before) << k;
    }
    HandleKey('z');
    EXPECT_EQ(readRemote(remote, 1), "z");  // nothing of the refused keys came before it
}

// In the ANSI/VT100 emulation Alt puts ESC before any character, encoded in
// the port's set; a character the set cannot carry rings the bell instead.
TEST_F(KeyHandlingTest, AltPrefixesEscapeToTheCharacterInThePortsSet) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setTerminalEmulation("ANSI/VT100");  // UTF-8 unless told
    controller->serialPreferencesUpdateHandler();
    // Goes through the queue and a whole pass, because the Alt flag is part of the event and a
    // plain HandleKey(value) would not carry it.
    const auto typeWithAlt = [](int64_t value) {
        t_Event key = keyEvent(value);
        key.OptionPressed = true;
        KeyEventQueue.append(key);
        ProgramPass();
    };
    typeWithAlt(0xE4);
    // Three bytes here, ESC and the two of UTF-8; after the change to Latin-1 below, ESC and a
    // single one.
    EXPECT_EQ(readRemote(remote, 3), "\x1b\xc3\xa4");
    port->setCharset("Latin-1");
    controller->serialPreferencesUpdateHandler();
    typeWithAlt(0xE4);
    EXPECT_EQ(readRemote(remote, 2), "\x1b\xe4");

    const int beeps = desktop->beepCount();
    typeWithAlt(0x20AC);
    // Nothing may be sent for this key, not even the ESC: a stray one would come before the
    // "\x1bz" read next.
    EXPECT_TRUE(pumpUntil([&] { return desktop->beepCount() == beeps + 1; }));
    typeWithAlt('z');
    EXPECT_EQ(readRemote(remote, 2), "\x1bz");  // nothing of the refused key came before it
}

// With the original keys, the cursor and function keys of a pass send what
// the real terminal sent; the same values typed as characters do not.
TEST_F(KeyHandlingTest, OriginalKeysOnlyForCursorAndFunctionKeys) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setTerminalEmulation("DEC VT52");
    port->setOriginalKeys(true);
    controller->serialPreferencesUpdateHandler();
    t_Event up = keyEvent(kKeyUp);
    // This flag, and not the value, marks a cursor key. Control-K below has the same value without
    // it and is sent as the plain byte 0x0B.
    up.CursorKeyPressed = true;
    KeyEventQueue.append(up);
    ProgramPass();
    // Written as two literals because A is a hex digit and would be read into \x1b.
    EXPECT_EQ(readRemote(remote, 2), "\x1b"
                                     "A");
    KeyEventQueue.append(keyEvent(kKeyUp));  // Ctrl-K typed
    ProgramPass();
    EXPECT_EQ(readRemote(remote, 1), "\x0b");

    port->setOriginalKeys(false);
    controller->serialPreferencesUpdateHandler();
    KeyEventQueue.append(up);
    ProgramPass();
    EXPECT_EQ(readRemote(remote, 1), "\x0b");  // the native value again
}

TEST_F(KeyHandlingTest, EchoedControlCharactersActAsNativeCodes) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setShouldEchoKeyboardData(true);
    controller->serialPreferencesUpdateHandler();
    // Lines are compared with the starting one: the return moves down a line by itself, and the
    // line feed moves down one more.
    const int64_t line = cursorLine();
    HandleKey(13);
    EXPECT_EQ(readRemote(remote, 1), "\r");
    EXPECT_EQ(cursorLine(), line + 1);
    HandleKey(10);
    EXPECT_EQ(readRemote(remote, 1), "\n");
    EXPECT_EQ(cursorLine(), line + 2);
    HandleKey('x');
    HandleKey(8);
    EXPECT_EQ(readRemote(remote, 2), "x\b");
    HandleKey(12);
    EXPECT_EQ(readRemote(remote, 1), "\f");
    // The echoed form feed clears the whole screen, so the x typed before it is gone as well.
    EXPECT_EQ(screen(), "");
}

TEST_F(KeyHandlingTest, PrinterDropsTheLineFeedAfterAReturnOnlyWhenIgnoring) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    port->setShouldEchoKeyboardData(true);
    port->setDumpPrinter(true);
    port->setIgnoreCRLF(true);
    controller->serialPreferencesUpdateHandler();
    // The first return is copied and remembered. The line feed after it is dropped and ends that
    // state, so the second line feed is copied as {LF}, and the last return is copied and
    // remembered again.
    for (int64_t k : {13, 10, 10, 13}) HandleKey(k);
    EXPECT_EQ(PrinterContents(), "\r{LF}\r");
    EXPECT_TRUE(TerminalDecoderState.LastWasCR);

    port->setIgnoreCRLF(false);
    controller->serialPreferencesUpdateHandler();
    HandleKey(10);
    EXPECT_EQ(PrinterContents(), "\r{LF}\r{LF}");
    EXPECT_FALSE(TerminalDecoderState.LastWasCR);
    // Dropping affects the printer copy alone: all five keys went out on the line.
    EXPECT_EQ(readRemote(remote, 5), "\r\n\n\r\n");
}

TEST_F(KeyHandlingTest, WithoutEchoNothingIsShownOrCopied) {
    RemoteEnd remote;
    openRemote(remote);
    const std::string before = screen();
    HandleKey('q');
    EXPECT_EQ(readRemote(remote, 1), "q");
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(PrinterContents(), "");
}

// t_NextKeyEvent() returns -1 when no key waits, so a key of that very value must not be mistaken
// for an empty queue. It is taken and reported, but received text is still printed in the same
// pass, unlike after an ordinary key.
TEST_F(KeyHandlingTest, AKeyOfValueMinusOneIsTakenAndReceivedTextStillPrinted) {
    KeyEventQueue.append(keyEvent(-1));
    SerialReceiveBuffer.append("hello");
    const PassResult pass = ProgramPass();
    EXPECT_TRUE(pass.keyTaken);
    EXPECT_EQ(pass.keyValue, -1);
    EXPECT_EQ(pass.printed, 5u);
    EXPECT_EQ(KeyEventQueue.size(), 0u);
    EXPECT_NE(screen().find("hello"), std::string::npos);
}

TEST_F(KeyHandlingTest, AHandledKeySkipsTheReceivedTextForOnePass) {
    KeyEventQueue.append(keyEvent('k'));
    SerialReceiveBuffer.append("later");
    const int beeps = desktop->beepCount();
    // The key uses up this pass, so the five received bytes stay in the buffer; the second pass
    // finds no key and prints them.
    PassResult pass = ProgramPass();
    EXPECT_TRUE(pass.keyTaken);
    EXPECT_EQ(pass.printed, 0u);
    pumpUntil([&] { return desktop->beepCount() == beeps + 1; });
    EXPECT_EQ(desktop->beepCount(), beeps + 1);  // not connected
    pass = ProgramPass();
    EXPECT_FALSE(pass.keyTaken);
    EXPECT_EQ(pass.printed, 5u);
}

TEST_F(KeyHandlingTest, ReceivedBytesArePrintedAThousandAtATime) {
    std::string burst;
    // Only capital letters, so each byte is plain text and no control code disturbs the count.
    for (int i = 0; i < 2500; ++i) burst += static_cast<char>('A' + i % 26);
    SerialReceiveBuffer.append(burst);
    std::vector<size_t> printed;
    // 2500 bytes take three passes, 1000, 1000 and 500; the fourth finds nothing left.
    for (int i = 0; i < 4; ++i) printed.push_back(ProgramPass().printed);
    EXPECT_EQ(printed, (std::vector<size_t>{1000, 1000, 500, 0}));
}

TEST_F(KeyHandlingTest, TheCursorIsHiddenWhilePrintingOnlyWhenAsked) {
    SerialReceiveBuffer.append("abc");
    ProgramPass();
    {
        // The braces release the guard before the next pass runs.
        RuntimeGuard guard;
        EXPECT_GE(WindowTable[0].TextCursorLevel, 1);
    }
    SerialConnection.CursorDuringOutput = false;
    // Switched off by hand first: without CursorDuringOutput the pass must leave the cursor as it
    // finds it, whereas the first pass ended with it on.
    t_CursorOff(0);
    SerialReceiveBuffer.append("def");
    ProgramPass();
    RuntimeGuard guard;
    EXPECT_LT(WindowTable[0].TextCursorLevel, 1);
}

}  // namespace

// A typed key with nothing queued before it goes to the line from the thread
// that has it; whatever the program must do more for a key (echo, the pause
// on control-S, a key behind others) keeps the key in the queue.
TEST_F(KeyHandlingTest, AKeyWithNothingBeforeItGoesToTheLineAtOnce) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    t_KeyEventHandler(0, {0, "a", 0});
    // No pass has run, so the handler itself must have sent the byte read next.
    EXPECT_EQ(KeyEventQueue.size(), 0u);
    EXPECT_EQ(readRemote(remote, 1), "a");

    t_KeyEventHandler(0, {0, "\x13", 0});  // control-S pauses output, the program's to judge
    EXPECT_EQ(KeyEventQueue.size(), 1u);
    // Alone this key would be sent at once. Sent now, it would overtake the control-S still
    // waiting, so it queues behind it.
    t_KeyEventHandler(0, {0, "b", 0});  // behind it
    EXPECT_EQ(KeyEventQueue.size(), 2u);
    while (t_NextKeyEvent() != -1) HandleKey(CurrentEvent.Value, KeyKindOf(CurrentEvent));
    // Both keys leave in the order typed once the queue is worked through, up to the -1 that marks
    // its end.
    EXPECT_EQ(readRemote(remote, 2), "\x13"
                                     "b");

    port->setShouldEchoKeyboardData(true);
    controller->serialPreferencesUpdateHandler();
    t_KeyEventHandler(0, {0, "c", 0});  // echoed by the program after the send
    // The queue was empty before this key, so the echo setting alone is what keeps it here.
    EXPECT_EQ(KeyEventQueue.size(), 1u);
    // The key is discarded unsent, as only where it waited matters.
    KeyEventQueue.clear();
}
