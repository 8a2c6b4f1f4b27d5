// The virtual printer: its ruler, the byte conversion and the refresh of the
// text view.
#include "auxwindows/Printer.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

// Drives the virtual printer through its free functions and global flags and compares what the
// text view shows. Appended text goes into a buffer; p_PrinterRefresh, given a time, carries it to
// the view. Most tests call the refresh themselves with invented times, while the last one lets
// the worker do it and then ends the worker through PrinterAutoUpdateRunning. The ruler and the
// byte conversion are tested without a running desktop.
class PrinterTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The printer's state is global and would carry over from the test before. With the last
        // update at 0, a first refresh at 1000 lies outside the refresh gap.
        p_ClearPrinter();
        PrinterDirty = false;
        PrinterLastUpdate = 0;
    }
    std::string printerText() { return desktop->textOf(zel::kVirtualPrinterWindow); }
};

struct RecordingRuler : PrinterRulerView {
    std::vector<std::string> shown;
    void showRuler(const std::string& text) override { shown.push_back(text); }
};

TEST(PrinterRuler, ColumnMarks) {
    const std::string ruler = p_RulerText(160);
    ASSERT_EQ(ruler.size(), 160u);
    // Column 5 has the first exclamation mark, and each tenth column has the last digit of its
    // tens: 1 at column 10, 0 at column 100. L and R take the first and last column, so column 160
    // shows R instead of 6.
    EXPECT_EQ(ruler.substr(0, 20), "L...!....1....!....2");
    EXPECT_EQ(ruler.substr(140), "....!....5....!....R");
    EXPECT_EQ(ruler.substr(94, 6), "!....0");  // columns 95 to 100
}

TEST(PrinterText, BufferBytesBecomeText) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The added \xFF or \x80 makes the bytes invalid as UTF-8, which turns on the reading byte by
    // byte. The literals are split after \x1b because a hex escape would swallow the hex digits
    // that follow it.
    const std::vector<Case> cases = {
        {"plain \xC3\xA4 UTF-8", "plain \xC3\xA4 UTF-8"},
        {"H\xE9", "H\xC3\xA9"},                                   // not UTF-8: Latin-1
        {std::string("\x1b" "00E4\x1d") + "\xFF", "\xC3\xA4\xC3\xBF"},  // ESC hex 29 is one character
        {std::string("\x1b" "00E4") + "\xFF", "\x1b" "00E4\xC3\xBF"},   // no 29 five places on
        {std::string("\x1b" "20AC\x1d"), "\x1b" "20AC\x1d"},     // valid UTF-8 is taken as it is
        {std::string("\x1b" "20AC\x1d\x80"), "\xE2\x82\xAC\xC2\x80"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},              // an encoded surrogate is not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(PrinterBufferText(c.bytes), c.text);
}

TEST_F(PrinterTest, AppendsInOneRefreshGapShowTogether) {
    p_PrinterAppend("a");
    EXPECT_TRUE(p_PrinterRefresh(1000));
    EXPECT_EQ(printerText(), "a");
    p_PrinterAppend("b");
    EXPECT_FALSE(p_PrinterRefresh(1050));
    p_PrinterAppend("c");
    // A gap of exactly 100 since the refresh at 1000 is still too short; 101 is enough, and b and
    // c then appear together.
    EXPECT_FALSE(p_PrinterRefresh(1100));
    EXPECT_EQ(printerText(), "a");
    EXPECT_TRUE(p_PrinterRefresh(1101));
    EXPECT_EQ(printerText(), "abc");
    EXPECT_FALSE(p_PrinterRefresh(2000));  // nothing new
}

TEST_F(PrinterTest, ClearingShowsOnlyWhatFollows) {
    p_PrinterAppend("old");
    p_PrinterRefresh(1000);
    p_ClearPrinter();
    // The view is empty at once, without a refresh in between.
    EXPECT_EQ(printerText(), "");
    p_PrinterAppend("new");
    p_PrinterRefresh(2000);
    EXPECT_EQ(printerText(), "new");
}

TEST_F(PrinterTest, MissingTextViewIsLogged) {
    zel::HeadlessOptions options;
    options.textViews[1] = false;
    start(options);
    p_InitPrinter();
    p_SetRuler("x");
    p_SetPrinter("x");
    EXPECT_TRUE(log.contains("p_InitPrinter: Virtual printer window is nil, resource undefined."));
    EXPECT_TRUE(log.contains("p_SetRuler: Virtual printer window is nil, resource undefined."));
    EXPECT_TRUE(log.contains("p_SetPrinter: Virtual printer window is nil, resource undefined."));
    EXPECT_FALSE(PrinterAutoUpdateRunning);
}

TEST_F(PrinterTest, InitialisedOnceWithOneWorker) {
    RecordingRuler ruler;
    p_InstallRulerView(&ruler);
    // Initialising must drop this text, as the empty contents below show.
    p_PrinterAppend("before");
    p_InitPrinter();
    p_StartPrinterWorker();  // the main program's own start request
    EXPECT_EQ(ruler.shown, std::vector<std::string>{p_RulerText(160)});
    EXPECT_EQ(PrinterRulerText(), p_RulerText(160));
    EXPECT_EQ(p_PrinterContents(), "");

    p_PrinterAppend("after");
    desktop->pumpUntil([&] { return printerText() == "after"; });
    // Clearing the flag asks the worker to end. Its last log line is awaited before the ruler, a
    // local object, is taken out.
    PrinterAutoUpdateRunning = false;
    desktop->pumpUntil([&] { return log.contains("p_PrinterAutoUpdateProcess: End."); });
    p_InstallRulerView(nullptr);

    size_t starts = 0;
    // The line goes on with a thread number, so just its beginning is compared; each match adds 1.
    for (const std::string& line : log.lines()) starts += line.rfind("p_PrinterAutoUpdateProcess: Start as thread #", 0) == 0;
    EXPECT_EQ(starts, 1u);
}

} // namespace
