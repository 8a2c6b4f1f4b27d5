// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told when a port fails: the texts, and with real peers a
// device held by another process, a far end that hangs up and an open that
// succeeds after a failure.
#include "support/ConnectionFixture.h"

#include "serial/controller/PortProblems.h"
#include "serial/controller/SerialConnection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

using testing::Contains;
using Shown = std::pair<std::string, std::string>;

TEST(PortProblemTexts, FailedOpens) {
    struct Case {
        OpenFailureFacts facts;
        std::string text;
    } cases[] = {
        {{EACCES, "/dev/ttyUSB0", {}, ""},
         "Keine Berechtigung für /dev/ttyUSB0 – Mitglied der Gruppe dialout werden (sudo usermod -aG dialout $USER) "
         "und neu anmelden"},
        // Where the device belongs to another group, that one helps.
        {{EPERM, "/dev/ttyACM1", {}, "uucp"},
         "Keine Berechtigung für /dev/ttyACM1 – Mitglied der Gruppe uucp werden (sudo usermod -aG uucp $USER) "
         "und neu anmelden"},
        {{EBUSY, "/dev/ttyUSB0", {{812, "minicom"}, {900, ""}}, ""},
         "/dev/ttyUSB0 ist belegt: geöffnet von minicom (PID 812), ? (PID 900)"},
        {{EBUSY, "/dev/ttyUSB0", {}, ""}, "/dev/ttyUSB0 ist belegt: ein anderes Programm hat den Anschluss geöffnet"},
        {{ENOENT, "/dev/ttyUSB3", {}, ""}, "Gerät /dev/ttyUSB3 nicht gefunden – ist es angeschlossen?"},
        {{ENODEV, "/dev/ttyUSB3", {}, ""}, "Gerät /dev/ttyUSB3 nicht gefunden – ist es angeschlossen?"},
        {{EIO, "/dev/ttyS0", {}, ""}, "/dev/ttyS0 antwortet nicht: Ein-/Ausgabefehler"},
        {{EINVAL, "/dev/ttyS0", {}, ""}, "/dev/ttyS0 konnte nicht geöffnet werden: Invalid argument (Fehler 22)"},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenFailure(c.facts), (PortProblem{"Verbindung fehlgeschlagen", c.text}));
}

TEST(PortProblemTexts, ErrorsOfAnOpenPort) {
    // No modem lines is normal; a device that is gone is told by its removal.
    for (int code : {ENOTTY, EIO, ENXIO, ENODEV}) EXPECT_EQ(OpenPortErrorText(code, "/dev/pts/3"), std::nullopt);
    EXPECT_EQ(OpenPortErrorText(EINVAL, "/dev/ttyS0"), "Fehler an /dev/ttyS0: Invalid argument (Fehler 22)");
}

// Another process with the device open and locked, as a second terminal
// program holds it.
class Holder {
public:
    explicit Holder(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char ok = '0';
        if (pid_ > 0 && ::read(ready[0], &ok, 1) != 1) ok = '0';
        ::close(ready[0]);
        holding_ = ok == '1';
    }
    ~Holder() { release(); }
    void release() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    pid_t pid() const { return pid_; }
    bool holding() const { return holding_; }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

class PortProblemsTest : public ConnectionFixture {};

TEST_F(PortProblemsTest, ABusyDeviceNamesWhoHoldsItAndAnOpenAfterwardsClearsTheLine) {
    RemoteEnd remote;
    Holder holder(remote.path());
    ASSERT_TRUE(holder.holding());
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(remote.path());
    ASSERT_TRUE(port);
    controller->setSerialPort(port);
    controller->openOrClosePort();

    const std::string told = controls.status();
    EXPECT_THAT(told, testing::StartsWith(remote.path() + " ist belegt: geöffnet von "));
    EXPECT_THAT(told, testing::EndsWith("(PID " + std::to_string(holder.pid()) + ")"));
    EXPECT_THAT(desktop->notifications(), Contains(Shown{"Verbindung fehlgeschlagen", told}));
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(controls.titles.back(), "Verbinden");

    // Once the other program lets go, the port opens and the line is empty,
    // even though a pseudo-terminal has no modem lines to report.
    holder.release();
    controller->openOrClosePort();
    ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
    EXPECT_EQ(controls.status(), "");
    port->close();
    EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
}

TEST_F(PortProblemsTest, AFarEndThatHangsUpIsShownAndAnnounced) {
    auto remote = std::make_unique<RemoteEnd>();
    TamSerialPortPtr port = openRemote(*remote);
    ASSERT_TRUE(port);
    const size_t notes = desktop->notifications().size();
    remote.reset();  // the far end hangs up

    const std::string lost =
        "Verbindung zu „" + port->name() + "“ (" + port->path() + ") verloren – Gerät entfernt oder Leitung getrennt";
    EXPECT_TRUE(pumpUntil([&] { return controls.status() == lost; })) << controls.status();
    ASSERT_GT(desktop->notifications().size(), notes);
    EXPECT_EQ(desktop->notifications().back(), (Shown{"Verbindung verloren", lost}));
    EXPECT_FALSE(SerialConnection.connected());
}

}  // namespace
