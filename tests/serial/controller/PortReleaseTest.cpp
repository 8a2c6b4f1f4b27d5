// SPDX-License-Identifier: GPL-3.0-or-later
// Giving the port to another program and taking it back, and the board's
// reset pulses, on a pseudo-terminal.
#include "support/ConnectionFixture.h"

#include "serial/controller/ReleaseWatch.h"
#include "serial/controller/SerialConnection.h"
#include "serial/lines/ModemLines.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kReleased = "Freigegeben – wartet";

// A second program, as a flasher: it opens the device (without any lock)
// and holds it until told to end.
class Opener {
public:
    explicit Opener(const std::string& path) {
        int ready[2], end[2];
        if (::pipe(ready) != 0 || ::pipe(end) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(end[1]);
            const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
            const char ok = fd >= 0 ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            char byte;
            (void)!::read(end[0], &byte, 1);  // until the test closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(end[0]);
        end_ = end[1];
        char ok = '0';
        if (pid_ > 0 && ::read(ready[0], &ok, 1) != 1) ok = '0';
        ::close(ready[0]);
        opened_ = ok == '1';
    }
    ~Opener() { exit(); }
    bool opened() const { return opened_; }
    void exit() {
        if (pid_ <= 0) return;
        ::close(end_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = -1;
    int end_ = -1;
    bool opened_ = false;
};

struct Answer {
    bool given = false, ok = false;
    std::string message;
    ZelTerminalController::HandOverDone done() {
        return [this](bool o, const std::string& m) {
            given = true;
            ok = o;
            message = m;
        };
    }
};

class PortReleaseTest : public ConnectionFixture {
protected:
    void release(Answer& answer) {
        controller->releasePort(answer.done());
        ASSERT_TRUE(pumpUntil([&] { return answer.given; }));
    }
};

TEST(ReleaseWatchTest, TakesAfterTwoFreeLooksThatFollowAHeldOne) {
    struct Case {
        const char* looks;  // h: held by another program, f: free
        int takeAt;         // index of the look that takes, -1: none
    } cases[] = {
        {"ffffff", -1},                              // nobody came: the flasher may not have started yet
        {"hff", 2},     {"fhhff", 4}, {"hfhff", 4},  // a flasher that reopens between its stages is waited out
        {"hf", -1},
    };
    for (const Case& c : cases) {
        zel::serial::ReleaseWatch watch;
        int took = -1;
        for (int i = 0; c.looks[i]; ++i)
            if (watch.look(c.looks[i] == 'h') && took < 0) took = i;
        EXPECT_EQ(took, c.takeAt) << c.looks;
    }
}

TEST_F(PortReleaseTest, ASecondProgramGetsTheReleasedPortAndTheTerminalTakesItBackWhenItEnds) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    controller->setAutoTake(true);
    const int clears = controls.clears;

    Answer released;
    release(released);
    EXPECT_TRUE(released.ok) << released.message;
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(controls.status(), kReleased);
    EXPECT_EQ(controller->serialPort(), port);  // still selected, settings and all

    auto flasher = std::make_unique<Opener>(remote.path());
    ASSERT_TRUE(flasher->opened());
    ASSERT_TRUE(
        pumpUntil([&] { return log.contains("Release: " + remote.path() + " is in use by another program."); }));
    EXPECT_FALSE(port->isOpen());  // not taken from the other program
    const Clock::time_point ended = Clock::now();
    flasher.reset();

    ASSERT_TRUE(pumpUntil([&] { return SerialConnection.connected() && port->isOpen(); }));
    EXPECT_GE(Clock::now() - ended, std::chrono::seconds(1));
    EXPECT_FALSE(controller->portReleased());
    EXPECT_EQ(controls.status(), "");
    EXPECT_EQ(controls.clears, clears);  // the received data stays
    ASSERT_EQ(port->queueData("x"), TamQueueResult::Queued);
    EXPECT_EQ(readRemote(remote, 1), "x");
}

TEST_F(PortReleaseTest, TakeOpensAgainAndEachAnswerSaysWhatHappened) {
    Answer none;
    controller->releasePort(none.done());
    EXPECT_TRUE(none.given);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "Kein Anschluss ist geöffnet.");

    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    Answer notReleased;
    controller->takePort(notReleased.done());
    EXPECT_TRUE(notReleased.ok);  // open already: what --take wants

    Answer first, second;
    controller->releasePort(first.done());
    controller->releasePort(second.done());  // a second --release while the close finishes
    ASSERT_TRUE(pumpUntil([&] { return first.given && second.given; }));
    EXPECT_TRUE(first.ok && second.ok);
    EXPECT_EQ(controls.titles.back(), "Übernehmen");

    // Without the automatic take the port stays free after another program used it.
    Opener(remote.path()).exit();
    Answer taken;
    // The button takes it back, as the menu does.
    controller->openOrClosePort();
    controller->takePort(taken.done());
    ASSERT_TRUE(pumpUntil([&] { return taken.given; }));
    EXPECT_TRUE(taken.ok) << taken.message;
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(controls.titles.back(), "Trennen");
}

TEST_F(PortReleaseTest, ATakeThatFindsThePortBusyStaysReleasedAndChoosingAnotherPortEndsTheWait) {
    RemoteEnd remote;
    TamSerialPortPtr port = openRemote(remote);
    Answer released;
    release(released);

    // A program that locks the device, as a second terminal does.
    int ready[2], end[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(end), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(end[1]);
        const int fd = ::open(remote.path().c_str(), O_RDWR | O_NOCTTY);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        char byte;
        (void)!::read(end[0], &byte, 1);
        ::_exit(0);
    }
    ::close(end[0]);
    char ok = '0';
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');

    Answer refused;
    controller->takePort(refused.done());
    ASSERT_TRUE(pumpUntil([&] { return refused.given; }));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("belegt"), std::string::npos) << refused.message;
    EXPECT_TRUE(controller->portReleased());
    ::close(end[1]);
    ::waitpid(pid, nullptr, 0);

    // A take still waiting hears of the port's change instead of nothing.
    Answer waiting;
    controller->takePort(waiting.done());
    controller->setSerialPort(nullptr);
    EXPECT_TRUE(waiting.given);
    EXPECT_FALSE(controller->portReleased());
}

// A port whose modem lines are recorded with the time of each change.
class RecordedLines : public TamModemLineDriver {
public:
    struct Change {
        Clock::time_point at;
        int bits;
    };
    int getModemLines(int, int& bits) override {
        std::lock_guard lock(mutex_);
        bits = bits_;
        return 0;
    }
    int setModemLines(int, int bits) override {
        std::lock_guard lock(mutex_);
        if (bits != bits_) changes_.push_back({Clock::now(), bits});
        bits_ = bits;
        return 0;
    }
    std::vector<Change> changes() const {
        std::lock_guard lock(mutex_);
        return changes_;
    }
    void forget() {
        std::lock_guard lock(mutex_);
        changes_.clear();
    }

private:
    mutable std::mutex mutex_;
    int bits_ = 0;
    std::vector<Change> changes_;
};

class BoardResetTest : public ConnectionFixture {
protected:
    TamSerialPortPtr openRecorded(RemoteEnd& remote, bool dtr, bool rts) {
        TamSerialPortPtr port = TamSerialPort::serialPortWithPath(remote.path());
        port->setModemLineDriver(lines);
        port->setDTR(dtr);
        port->setRTS(rts);
        controller->setSerialPort(port);
        controller->openOrClosePort();
        EXPECT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
        lines->forget();
        return port;
    }
    std::shared_ptr<RecordedLines> lines = std::make_shared<RecordedLines>();
};

constexpr int kDtr = TamModemLineDTR, kRts = TamModemLineRTS;

TEST_F(BoardResetTest, EachChoiceChangesTheLinesInItsOrderWithItsPauses) {
    struct Case {
        int choice;
        std::string custom;
        std::vector<int> bits;    // the lines after each change
        size_t heldFrom, heldTo;  // the change whose state lasts the wait, and the one that ends it
        int waitMs;
    } cases[] = {
        // DTR and RTS are on before each reset.
        {0, "", {kRts, kDtr | kRts}, 0, 1, 100},
        {1, "", {kRts, kRts, 0}, 0, 2, 100},  // DTR off, RTS stays on (EN low), then RTS off
        {2, "rts=0 DTR=0 wait 150 DTR=1 RTS=1", {kDtr, 0, kDtr, kDtr | kRts}, 1, 2, 150},
    };
    RemoteEnd remote;
    TamSerialPortPtr port = openRecorded(remote, true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        port->setDTR(true);
        port->setRTS(true);
        TamTerminalSettings settings = port->terminalSettings();
        settings.resetChoice = c.choice;
        settings.customReset = c.custom;
        port->setTerminalSettings(settings);
        lines->forget();
        ASSERT_TRUE(controller->resetBoard());
        ASSERT_TRUE(pumpUntil([&] { return !controller->resetRunning(); }));
        const auto changes = lines->changes();
        std::vector<int> bits;
        for (const auto& change : changes) bits.push_back(change.bits & (kDtr | kRts));
        // An unchanged write is not recorded: the ESP's RTS=1 finds RTS on.
        std::vector<int> expected;
        for (int b : c.bits)
            if (expected.empty() ? b != (kDtr | kRts) : b != expected.back()) expected.push_back(b);
        ASSERT_EQ(bits, expected);
        const size_t from = c.heldFrom, to = std::min(c.heldTo, changes.size() - 1);
        EXPECT_GE(changes[to].at - changes[from].at, std::chrono::milliseconds(c.waitMs));
    }
}

TEST_F(BoardResetTest, ABadSequenceOrNoPortIsToldAndACloseEndsARunningReset) {
    EXPECT_FALSE(controller->resetBoard());
    EXPECT_EQ(controls.status(), "Kein Anschluss ist geöffnet.");

    RemoteEnd remote;
    TamSerialPortPtr port = openRecorded(remote, true, true);
    TamTerminalSettings settings = port->terminalSettings();
    settings.resetChoice = 2;
    settings.customReset = "DTR=2";
    port->setTerminalSettings(settings);
    EXPECT_FALSE(controller->resetBoard());
    EXPECT_NE(controls.status().find("„DTR=2“ ist keine Folge"), std::string::npos) << controls.status();

    // The second half would touch the lines of a port no longer ours.
    settings.customReset = "DTR=0 wait 10000 DTR=1";
    port->setTerminalSettings(settings);
    ASSERT_TRUE(controller->resetBoard());
    ASSERT_EQ(lines->changes().size(), 1u);
    Answer released;
    controller->releasePort(released.done());
    ASSERT_TRUE(pumpUntil([&] { return released.given; }));
    EXPECT_FALSE(controller->resetRunning());
    EXPECT_FALSE(port->DTR());
}

// The kernel drops DTR and RTS at the last close when HUPCL is set and raises
// them at the open: a port that keeps its lines clears it, and puts the lines
// back at once. A pseudo-terminal's far end reads the near end's attributes.
TEST_F(BoardResetTest, KeptLinesArePutBackAtOnceAndNotDroppedAtClose) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        RemoteEnd remote;
        TamSerialPortPtr port = TamSerialPort::serialPortWithPath(remote.path());
        auto raised = std::make_shared<RecordedLines>();
        raised->setModemLines(0, kDtr | kRts);  // as the open leaves them
        raised->forget();
        port->setModemLineDriver(raised);
        port->setDTR(false);
        port->setRTS(false);
        port->setKeepsLinesOnOpen(keep);
        controller->setSerialPort(port);
        controller->openOrClosePort();
        ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
        const auto changes = raised->changes();
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.front().bits & (kDtr | kRts), 0);
        termios attributes{};
        ASSERT_EQ(::tcgetattr(remote.descriptor(), &attributes), 0);
        EXPECT_EQ((attributes.c_cflag & HUPCL) != 0, !keep);
        controller->setSerialPort(nullptr);
        ASSERT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
        ASSERT_EQ(::tcgetattr(remote.descriptor(), &attributes), 0);
        if (keep) {
            EXPECT_EQ(attributes.c_cflag & HUPCL, 0u);
        }
        port->setKeepsLinesOnOpen(false);
    }
}

}  // namespace
