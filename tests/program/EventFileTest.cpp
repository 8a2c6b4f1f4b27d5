// SPDX-License-Identifier: GPL-3.0-or-later
// Files handed to the program become event-file events; saving is refused.
#include "ProgramFixture.h"

#include "events/EventFiles.h"
#include "platform/Time.h"
#include "program/StartOptions.h"

#include <atomic>
#include <fstream>
#include <thread>

using zel::events::NextEventFile;
using zel::events::OpenEventFile;
using zel::program::CommandLine;
using zel::program::StartPlan;

namespace {

// Gives each test a fresh folder with two real files; the folder itself serves as a third kind of
// path.
class EventFileTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // mkdtemp writes the final name into this array, so it cannot be a constant string.
        char dir[] = "/tmp/zel-events-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        folder = dir;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test uses it.
        std::ofstream(folder + "/one.zev") << "1";
        std::ofstream(folder + "/two.zev") << "2";
    }
    // rmdir removes only an empty folder, so the two files go first. A test that creates more
    // files here has to delete them itself.
    void TearDown() override {
        ::unlink((folder + "/one.zev").c_str());
        ::unlink((folder + "/two.zev").c_str());
        ::rmdir(folder.c_str());
        ProgramFixture::TearDown();
    }
    std::string folder;
};

// The event's Value tells the kind: 1 for a file, 2 for a folder, 0 for a path where nothing
// exists. A missing path is not an error: the call still returns 0 and the event is queued.
TEST_F(EventFileTest, EachPathBecomesOneEventOfItsKind) {
    const struct {
        std::string path;
        int64_t value;
    } cases[] = {
        {folder + "/one.zev", 1},
        {folder, 2},
        {folder + "/missing", 0},
    };
    for (const auto& c : cases) {
        const int64_t before = zel::absoluteMilliseconds();
        EXPECT_EQ(OpenEventFile(c.path), 0);
        const std::deque<t_Event> events = EventFileQueue.snapshot();
        ASSERT_FALSE(events.empty());
        // New events join at the back, so the last one belongs to the call just made.
        const t_Event& e = events.back();
        EXPECT_EQ(e.Kind, kEventFileEvent);
        EXPECT_EQ(e.Index, 0);
        EXPECT_EQ(e.Description, c.path);
        EXPECT_EQ(e.Value, c.value) << c.path;
        EXPECT_GE(e.Time, before);
        EXPECT_EQ(e.Window, 0);
        EXPECT_EQ(e.Mods, 0);
    }
    EXPECT_TRUE(EventFilePending);
    EXPECT_EQ(EventFileQueue.size(), 3u);
}

TEST_F(EventFileTest, AnEmptyPathIsRefusedAndQueuesNothing) {
    EXPECT_EQ(OpenEventFile(""), kDocumentRefused);
    EXPECT_EQ(EventFileQueue.size(), 0u);
    EXPECT_FALSE(EventFilePending);
}

// The same rule as for a hand-off from a second start.
TEST_F(EventFileTest, OnlyAbsolutePathsWithoutNulUpToTheLimitAreTaken) {
    // The limit counts the slash: "/" plus kMaxEventFilePathBytes letters is one byte too long,
    // one letter fewer just fits. The path with a NUL is built with its length, since it would
    // otherwise end at "/a" and be accepted.
    const struct {
        std::string path;
        bool taken;
    } cases[] = {
        {"", false},
        {"relative/one.zev", false},
        {std::string("/a\0b", 4), false},
        {"/" + std::string(kMaxEventFilePathBytes, 'x'), false},
        {"/" + std::string(kMaxEventFilePathBytes - 1, 'x'), true},
        {"/", true},
    };
    for (const auto& c : cases) {
        // Starts each case with an empty queue, so the size below is 0 or 1 for this path alone.
        zel::events::ResetEventFilesForTests();
        EXPECT_EQ(OpenEventFile(c.path), c.taken ? 0 : kDocumentRefused) << c.path.size();
        EXPECT_EQ(EventFileQueue.size(), c.taken ? 1u : 0u) << c.path.size();
    }
    EXPECT_TRUE(log.contains("OpenEventFile: Refused a path that is empty, relative, too long or holds a NUL."));
}

// With a limit of 1024 and 500 extra, paths 0 to 1523 are posted and the first 500 fall out,
// leaving 500 as the oldest and 1523 as the newest. The log line comes once, not once per dropped
// file.
TEST_F(EventFileTest, TheQueueKeepsTheNewestAndGivesUpWhatIsTaken) {
    const size_t extra = 500;
    for (size_t i = 0; i < kEventFileQueueLimit + extra; ++i) OpenEventFile("/drop/" + std::to_string(i));
    ASSERT_EQ(EventFileQueue.size(), kEventFileQueueLimit);
    EXPECT_EQ(EventFileQueue.snapshot().back().Description,
              "/drop/" + std::to_string(kEventFileQueueLimit + extra - 1));
    EXPECT_EQ(log.count("OpenEventFile: Queue full (1024 files), the oldest are dropped."), 1u);
    const t_Event oldest = NextEventFile();
    EXPECT_EQ(oldest.Kind, kEventFileEvent);
    EXPECT_EQ(oldest.Description, "/drop/" + std::to_string(extra));
    EXPECT_EQ(EventFileQueue.size(), kEventFileQueueLimit - 1);
    // An event of Kind 0 means the queue is empty. Draining it also clears the pending flag, and
    // asking again keeps giving Kind 0.
    while (NextEventFile().Kind != 0) {}
    EXPECT_FALSE(EventFilePending);
    EXPECT_EQ(NextEventFile().Kind, 0);
}

// Many files at once start one worker, not one thread each; the handler
// still runs once per file.
TEST_F(EventFileTest, OneWorkerRunsTheHandlerOncePerFile) {
    // running counts the handlers inside at this moment, most is the highest such count, and runs
    // counts the finished ones.
    std::atomic<int> running{0}, most{0}, runs{0};
    std::atomic<bool> release{false};
    ProgramEventFileHandler.set([&] {
        const int now = ++running;
        // Raises most to now unless it is already as high. A failed exchange reloads seen with the
        // current value, so the comparison is made afresh.
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {}
        while (!release) std::this_thread::yield();
        --running;
        ++runs;
    });
    const int files = 50;
    for (int i = 0; i < files; ++i) OpenEventFile(folder + "/one.zev");
    // The first handler is held until release is set, so all fifty files are posted while it is
    // still inside; a second worker would then show up in most.
    EXPECT_TRUE(pumpUntil([&] { return running == 1; }));
    release = true;
    EXPECT_TRUE(pumpUntil([&] { return runs == files; }));
    // The handler refers to this test's local variables, so the worker must be finished before
    // they go out of scope.
    zel::events::WaitForEventFileWorkerForTests();
    EXPECT_EQ(most, 1);
}

TEST_F(EventFileTest, TwoFilesQueueInOrderAndTheHandlerRunsOnAWorker) {
    std::atomic<int> runs{0};
    ProgramEventFileHandler.set([&] { ++runs; });
    PostEventFiles({folder + "/one.zev", folder + "/two.zev"});
    const std::deque<t_Event> events = EventFileQueue.snapshot();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Description, folder + "/one.zev");
    EXPECT_EQ(events[1].Description, folder + "/two.zev");
    // The handler runs on another thread, so its two runs are waited for instead of being expected
    // at once.
    EXPECT_TRUE(pumpUntil([&] { return runs == 2; }));
}

TEST_F(EventFileTest, PathsOnTheCommandLineThatAreNoDeviceAreEventFiles) {
    CommandLine options;
    options.paths = {folder + "/one.zev", "/dev/ttyFAKE0", folder, folder + "/two.zev"};
    // The callback decides what counts as a device, so no real one is needed. The other paths keep
    // their order, with the device simply taken out from between them.
    const StartPlan plan = PlanStart(options, [](const std::string& p) { return p == "/dev/ttyFAKE0"; });
    ASSERT_TRUE(plan.ok);
    EXPECT_EQ(plan.device, "/dev/ttyFAKE0");
    EXPECT_EQ(plan.eventFiles, (std::vector<std::string>{folder + "/one.zev", folder, folder + "/two.zev"}));
    PostEventFiles(plan.eventFiles);
    const std::deque<t_Event> events = EventFileQueue.snapshot();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Value, 1);
    EXPECT_EQ(events[1].Value, 2);
    EXPECT_EQ(events[2].Description, folder + "/two.zev");
}

TEST_F(EventFileTest, AtMostOneDevice) {
    // rfind with position 0 can match only at the start, so this asks whether the path begins with
    // /dev/.
    const auto isDevice = [](const std::string& p) { return p.rfind("/dev/", 0) == 0; };
    CommandLine two;
    two.paths = {"/dev/ttyA", "/dev/ttyB"};
    EXPECT_FALSE(PlanStart(two, isDevice).ok);
    CommandLine portAndDevice;
    // A port given by option and a device among the paths count together, so this is two devices
    // as well.
    portAndDevice.port = "/dev/pts/3";
    portAndDevice.paths = {"/dev/ttyA"};
    const StartPlan plan = PlanStart(portAndDevice, isDevice);
    EXPECT_FALSE(plan.ok);
    // The error has to fit on one line.
    EXPECT_EQ(plan.error.find('\n'), std::string::npos);
    CommandLine portOnly;
    portOnly.port = "/dev/pts/3";
    EXPECT_EQ(PlanStart(portOnly, isDevice).device, "/dev/pts/3");
}

TEST_F(EventFileTest, SavingAndReadingDataAreRefusedWithTheirLogLines) {
    EXPECT_EQ(zel::events::DocumentDataOfType("ZelTerminal-Ereignis"), kDocumentRefused);
    EXPECT_TRUE(log.contains("dataOfType: Type = 'ZelTerminal-Ereignis'"));
    EXPECT_EQ(zel::events::DocumentReadFromData("ZelTerminal-Ereignis", 42), kDocumentRefused);
    EXPECT_TRUE(log.contains("readFromData: Type = 'ZelTerminal-Ereignis', Length = 42"));
}

}  // namespace
