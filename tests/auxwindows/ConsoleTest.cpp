// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DesktopFixture.h"

#include "auxwindows/Pasteboard.h"
#include "events/MenuStartup.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "runtime/windows/Geometry.h"

#include <thread>

namespace {

// Records when text reaches the console's view.
class AppendTimingDesktop : public zel::HeadlessPlatform {
public:
    // The base class stores the text first, so a time is noted only once textOf can already return
    // that text. Other windows are passed through without a time.
    void appendText(int n, const std::string& text) override {
        HeadlessPlatform::appendText(n, text);
        if (n == zel::kSystemConsoleWindow) appends.push_back(std::chrono::steady_clock::now());
    }
    std::vector<std::chrono::steady_clock::time_point> appends;
};

class ConsoleTest : public DesktopFixture {
protected:
    // The base fixture has to be set up before the menu table is filled. Two tests below choose
    // menu entries through t_MenuEventHandler.
    void SetUp() override {
        DesktopFixture::SetUp();
        zel::events::FillMenuActionTable();
    }
};

TEST_F(ConsoleTest, LogLinesReachTheListTheViewAndStandardOutput) {
    c_InstallConsoleLog();
    {
        zel::LogCapture printing(false);
        testing::internal::CaptureStdout();
        zel::logLine("t_Test: Start.");
        zel::logLine("t_Test: End.");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "t_Test: Start.\nt_Test: End.\n");
    }
    // The list is checked before any events are processed: a line is kept there as soon as it is
    // logged, while the view is only looked at after the main loop has had a turn.
    EXPECT_EQ(ConsoleLines(), (std::deque<std::string>{"t_Test: Start.", "t_Test: End."}));
    desktop->processEvents();  // the first batch goes at once
    EXPECT_EQ(desktop->textOf(10), "t_Test: Start.\nt_Test: End.\n");
    EXPECT_EQ(desktop->textLineLimit(10), 10000);
    c_RemoveConsoleLog();
    zel::logLine("not kept");
    // After the removal a logged line no longer reaches the list, so the count stays at the two
    // from before.
    EXPECT_EQ(ConsoleLines().size(), 2u);
}

TEST_F(ConsoleTest, KeepsTheNewestTenThousandLines) {
    c_InstallConsoleLog();
    // The lines are numbered 0 to 10004, five more than the limit. The oldest five, 0 to 4, have
    // to go, which makes 5 the first one left.
    for (int i = 0; i < 10005; ++i) c_ConsoleAppend("Zeile " + std::to_string(i));
    const std::deque<std::string> lines = ConsoleLines();
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines.front(), "Zeile 5");
    EXPECT_EQ(lines.back(), "Zeile 10004");
    // The view gets its text in batches with a gap between them, so the test pumps until the last
    // line is there instead of expecting it after one turn.
    ASSERT_TRUE(desktop->pumpUntil([&] { return desktop->textOf(10).find("Zeile 10004\n") != std::string::npos; }));
    const std::string text = desktop->textOf(10);
    EXPECT_EQ(text.rfind("Zeile 5\n", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10000);
    EXPECT_EQ(c_ConsoleText(), text);
}

TEST_F(ConsoleTest, BatchesReachTheViewAtMostTenTimesASecond) {
    auto timing = std::make_unique<AppendTimingDesktop>();
    // The plain pointer stays usable after the move, as the fixture's desktop then owns the same
    // object.
    AppendTimingDesktop* view = timing.get();
    desktop = std::move(timing);
    // The assignment above has destroyed the fixture's former desktop, so the new one must be
    // installed before anything else uses the platform.
    zel::installPlatform(desktop.get());
    c_InstallConsoleLog();
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // At 300 microseconds or more per line, 450 ms allow about 1500 lines. That stays well
        // below the limit of 10000, so no line is dropped and the counts at the end can be
        // compared.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(450);
        int i = 0;
        while (std::chrono::steady_clock::now() < end) {
            zel::logLine("Zeile " + std::to_string(i++));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        zel::logLine("letzte");
        done = true;
    });
    // This thread has to pump while the writer is still logging. Joining first would let all the
    // lines pile up, and there would be no series of batches to measure.
    ASSERT_TRUE(desktop->pumpUntil([&] { return done.load(); }));
    writer.join();
    // The flag only tells that the last line was logged; it may still wait for its batch, so the
    // view is waited for separately.
    ASSERT_TRUE(desktop->pumpUntil([&] { return desktop->textOf(10).find("letzte\n") != std::string::npos; }));
    // With fewer than two batches the loop below would compare nothing and the test would pass
    // without having measured a gap.
    ASSERT_GE(view->appends.size(), 2u);
    for (size_t i = 1; i < view->appends.size(); ++i)
        EXPECT_GE(view->appends[i] - view->appends[i - 1], std::chrono::milliseconds(kConsoleBatchGapMs)) << i;
    const std::string shown = desktop->textOf(10);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), static_cast<long>(ConsoleLines().size()));
}

TEST_F(ConsoleTest, ClearingDropsLinesNotYetShown) {
    c_ConsoleAppend("gezeigt");
    // This shows the first line at once and starts the batch gap that holds back the next one.
    desktop->processEvents();
    c_ConsoleAppend("wartet");  // within the batch gap: not shown yet
    t_MenuEventHandler(selectionOf(114));
    // The batch that would have shown it comes due and runs.
    ASSERT_TRUE(desktop->pumpUntil([&] { return desktop->pendingTimers() == 0; }));
    EXPECT_EQ(desktop->textOf(10), "");
    EXPECT_TRUE(ConsoleLines().empty());
    c_ConsoleAppend("neu");
    ASSERT_TRUE(desktop->pumpUntil([&] { return !desktop->textOf(10).empty(); }));
    EXPECT_EQ(desktop->textOf(10), "neu\n");
}

TEST_F(ConsoleTest, PasteboardWindowShowsThePasteboardTextWhenShown) {
    // The steps build on each other: each starts with the pasteboard and the window as the step
    // before left them, so their order matters.
    struct Step {
        const char* what;
        std::function<void(zel::HeadlessPlatform&)> pasteboard;  // empty: unchanged
        int visibility;                                          // 1 show, -1 hide, 0 leave
        std::string text;
    } steps[] = {
        {"text", [](auto& d) { d.setPasteboardString("Hallo Welt"); }, 1, "Hallo Welt"},
        {"shown again, no change", {}, 1, "Hallo Welt"},
        {"changed while shown", [](auto& d) { d.setPasteboardString("Neu"); }, 0, "Hallo Welt"},
        {"shown again", {}, 1, "Neu"},
        {"hidden keeps its text", {}, -1, "Neu"},
        {"only an image",
         [](auto& d) {
             uint32_t px = 0;
             d.setPasteboardImage(1, 1, &px);
         },
         1, ""},
        {"text again", [](auto& d) { d.setPasteboardString("Zurück\nzwei Zeilen"); }, 1, "Zurück\nzwei Zeilen"},
    };
    // The view takes the pasteboard's text only when the window is shown. "Neu" set while it is
    // open therefore leaves "Hallo Welt" standing until the next show, and hiding changes nothing
    // in the text.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.pasteboard) s.pasteboard(*desktop);
        if (s.visibility != 0) t_WindowVisible(8, s.visibility > 0);
        EXPECT_EQ(desktop->textOf(8), s.text);
        // A step that leaves the window alone expects it to be visible, which holds because such a
        // step comes only after one that showed it.
        EXPECT_EQ(desktop->aux(8).visible, s.visibility >= 0);
    }
    t_WindowVisible(8, false);
    EXPECT_EQ(desktop->beepCount(), 0);

    // The menu shows it the same way; the start-up empties it.
    desktop->setPasteboardString("per Menü");
    t_MenuEventHandler(selectionOf(211));
    EXPECT_EQ(desktop->textOf(8), "per Menü");
    EXPECT_TRUE(desktop->aux(8).visible);
    pb_PreparePasteboardTextView();
    EXPECT_EQ(desktop->textOf(8), "");
}

}  // namespace
