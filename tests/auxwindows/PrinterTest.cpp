// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual printer: its ruler, the byte conversion and the refresh of the
// text view.
#include "auxwindows/Printer.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using zel::auxwindows::ClearPrinter;
using zel::auxwindows::InstallRulerView;
using zel::auxwindows::PrinterAppend;
using zel::auxwindows::PrinterContents;
using zel::auxwindows::PrinterRefresh;
using zel::auxwindows::RulerText;

namespace {

class PrinterTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The printer's buffer and these variables outlive a single test, so each one starts from
        // empty. With the last update at 0, a first refresh at 1000 is past the gap and runs.
        ClearPrinter();
        PrinterDirty = false;
        PrinterLastUpdate = 0;
    }
    // This is what the view shows, which lags behind PrinterContents until a refresh has run.
    std::string printerText() { return desktop->textOf(zel::kVirtualPrinterWindow); }
};

struct RecordingRuler : PrinterRulerView {
    std::vector<std::string> shown;
    void showRuler(const std::string& text) override { shown.push_back(text); }
};

TEST(PrinterRuler, ColumnMarks) {
    const std::string ruler = RulerText(160);
    ASSERT_EQ(ruler.size(), 160u);
    // Every fifth column has a "!" and every tenth the last digit of its tens: column 20 shows 2,
    // column 150 shows 5 and column 100 shows 0. The first and last columns carry L and R instead.
    EXPECT_EQ(ruler.substr(0, 20), "L...!....1....!....2");
    EXPECT_EQ(ruler.substr(140), "....!....5....!....R");
    EXPECT_EQ(ruler.substr(94, 6), "!....0");  // columns 95 to 100
}

TEST(PrinterText, BufferBytesBecomeText) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // There are two ways through the conversion. A buffer that is valid UTF-8 as a whole keeps its
    // bytes, and only ESC, four hex digits and byte 29 become a character. Otherwise each byte is
    // Latin-1, and any ESC with a 29 five places on is an escape, a wrong digit counting 0. So
    // "0G00" stays as it is in the first way, but becomes character 0 in the second, where the
    // trailing FF makes the buffer invalid. The literals are split after \x1b because the digits
    // that follow would otherwise belong to the \x escape.
    const std::vector<Case> cases = {
        {"plain \xC3\xA4 UTF-8", "plain \xC3\xA4 UTF-8"},
        {"H\xE9", "H\xC3\xA9"},  // not UTF-8: Latin-1
        {std::string("\x1b"
                     "00E4\x1d") +
             "\xFF",
         "\xC3\xA4\xC3\xBF"},  // ESC hex 29 is one character
        {std::string("\x1b"
                     "00E4") +
             "\xFF",
         "\x1b"
         "00E4\xC3\xBF"},  // no 29 five places on
        {std::string("\x1b"
                     "20AC\x1d\x80"),
         "\xE2\x82\xAC\xC2\x80"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // an encoded surrogate is not UTF-8
        {std::string("\x1b"
                     "D800\x1d\xFF"),
         "\xEF\xBF\xBD\xC3\xBF"},  // an escaped surrogate cannot be shown
        {std::string("\x1b"
                     "0G00\x1d\xFF"),
         std::string("\0\xC3\xBF", 3)},  // not a digit: counts 0
        // Valid UTF-8 is taken as it is, but for its escapes of four hexadecimal digits.
        {std::string("\x1b"
                     "00E4\x1d"),
         "\xC3\xA4"},
        {std::string("\x1b"
                     "20ac\x1d"),
         "\xE2\x82\xAC"},
        {std::string("\xC3\xBC\x1b"
                     "00E4\x1d\xF0\x9F\x98\x80\x1b"
                     "00DF\x1d."),
         "\xC3\xBC\xC3\xA4\xF0\x9F\x98\x80\xC3\x9F."},
        {std::string("\x1b\x1b"
                     "00E4\x1d\x1b"),
         "\x1b\xC3\xA4\x1b"},
        {std::string("\x1b"
                     "0G00\x1d"),
         "\x1b"
         "0G00\x1d"},
        {std::string("\x1b"
                     "00E\x1d"),
         "\x1b"
         "00E\x1d"},
        {std::string("\x1b"
                     "\xC3\xA4"
                     "00\x1d"),
         "\x1b"
         "\xC3\xA4"
         "00\x1d"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrinterBufferText(c.bytes), c.text);
}

TEST_F(PrinterTest, AppendsInOneRefreshGapShowTogether) {
    PrinterAppend("a");
    EXPECT_TRUE(PrinterRefresh(1000));
    EXPECT_EQ(printerText(), "a");
    PrinterAppend("b");
    // The last refresh was at 1000, and the next needs a distance of more than 100: 1050 and 1100
    // are refused, 1101 is the first to pass. Refused text stays in the buffer and is shown with
    // the rest.
    EXPECT_FALSE(PrinterRefresh(1050));
    PrinterAppend("c");
    EXPECT_FALSE(PrinterRefresh(1100));
    EXPECT_EQ(printerText(), "a");
    EXPECT_TRUE(PrinterRefresh(1101));
    EXPECT_EQ(printerText(), "abc");
    EXPECT_FALSE(PrinterRefresh(2000));  // nothing new
}

TEST_F(PrinterTest, ClearingShowsOnlyWhatFollows) {
    PrinterAppend("old");
    PrinterRefresh(1000);
    ClearPrinter();
    // Clearing empties the view itself, without waiting for a refresh.
    EXPECT_EQ(printerText(), "");
    PrinterAppend("new");
    PrinterRefresh(2000);
    EXPECT_EQ(printerText(), "new");
}

// Counts the work handed to the main thread, so that a test can step in
// between a refresh's copy of the buffer and its change of the view.
class CountingDesktop : public zel::HeadlessPlatform {
public:
    // The count rises only after the work is queued, so a test that sees it change knows that the
    // work is waiting.
    void postToMain(std::function<void()> fn) override {
        HeadlessPlatform::postToMain(std::move(fn));
        ++posted;
    }
    // Atomic, as the worker thread raises it while the test's thread reads it in a loop.
    std::atomic<int> posted{0};
};

TEST_F(PrinterTest, ARefreshOvertakenByClearingShowsNothing) {
    auto counting = std::make_unique<CountingDesktop>();
    CountingDesktop& counter = *counting;
    desktop = std::move(counting);
    zel::installPlatform(desktop.get());

    PrinterAppend("old");
    std::atomic<bool> refreshed{false};
    std::thread worker([&] {
        // The refresh counts as done although the clearing overtakes it: it returns true, and only
        // its old text is kept out of the view.
        EXPECT_TRUE(PrinterRefresh(1000));
        refreshed = true;
    });
    while (counter.posted == 0) std::this_thread::yield();  // the copy is taken, the view not yet set
    // Until here this thread has only yielded and not pumped, so the queued change of the view has
    // not run and the clearing comes before it.
    ClearPrinter();
    // The pumping runs the queued change, now out of date; joining without it could wait for a
    // worker that needs the main thread.
    ASSERT_TRUE(desktop->pumpUntil([&] { return refreshed.load(); }));
    worker.join();
    EXPECT_EQ(printerText(), "");
    EXPECT_EQ(PrinterContents(), "");

    PrinterAppend("new");
    // An overtaken refresh must not block later ones: text appended after the clearing is shown as
    // usual.
    EXPECT_TRUE(PrinterRefresh(2000));
    EXPECT_EQ(printerText(), "new");
}

TEST_F(PrinterTest, MissingTextViewIsLogged) {
    zel::HeadlessOptions options;
    // The desktop is started again without this text view, so all three calls below find none and
    // log it.
    options.textViews[1] = false;
    start(options);
    p_InitPrinter();
    p_SetRuler("x");
    p_SetPrinter("x");
    EXPECT_TRUE(log.contains("p_InitPrinter: Virtual printer window is nil, resource undefined."));
    EXPECT_TRUE(log.contains("p_SetRuler: Virtual printer window is nil, resource undefined."));
    EXPECT_TRUE(log.contains("p_SetPrinter: Virtual printer window is nil, resource undefined."));
    // Without a view, the initialisation must not leave a worker marked as running.
    EXPECT_FALSE(PrinterAutoUpdateRunning);
}

TEST_F(PrinterTest, InitialisedOnceWithOneWorker) {
    RecordingRuler ruler;
    InstallRulerView(&ruler);
    PrinterAppend("before");
    p_InitPrinter();
    zel::auxwindows::StartPrinterWorker();  // the main program's own start request
    EXPECT_EQ(ruler.shown, std::vector<std::string>{RulerText(160)});
    EXPECT_EQ(PrinterRulerText(), RulerText(160));
    // The initialisation empties the buffer, so the text appended before it is gone.
    EXPECT_EQ(PrinterContents(), "");

    PrinterAppend("after");
    // Nothing here calls PrinterRefresh; the text can only arrive through the worker.
    ASSERT_TRUE(desktop->pumpUntil([&] { return printerText() == "after"; }));
    zel::auxwindows::StopPrinterWorker();
    // The worker is awaited to its last log line, so that it does not run on into the next test.
    ASSERT_TRUE(desktop->pumpUntil([&] { return log.contains("p_PrinterAutoUpdateProcess: End."); }));
    // The ruler is a local variable, so its pointer must be taken back before the test returns.
    InstallRulerView(nullptr);

    size_t starts = 0;
    for (const std::string& line : log.lines())
        starts += line.rfind("p_PrinterAutoUpdateProcess: Start as thread #", 0) == 0;
    // Two start requests were made, but only one start line may be in the log.
    EXPECT_EQ(starts, 1u);
}

}  // namespace
