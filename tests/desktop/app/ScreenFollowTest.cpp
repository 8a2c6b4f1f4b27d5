// SPDX-License-Identifier: GPL-3.0-or-later
// "dem Fenster folgen": window 0 made wider or zoomed gets other columns,
// and the far end on the line learns them.
#include "support/qt/QtFixture.h"

#include "desktop/platform/DesktopWindow.h"
#include "program/MainProgram.h"
#include "runtime/windows/Geometry.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/FakeSerialDeviceRegistry.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>

using enum zel::windows::WindowPosCode;

namespace {

// The far end of a pseudo-terminal, as a program on the line would hold it.
class FarEnd {
public:
    FarEnd() {
        fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0 && ::grantpt(fd_) == 0 && ::unlockpt(fd_) == 0) path_ = ::ptsname(fd_);
    }
    ~FarEnd() {
        if (fd_ >= 0) ::close(fd_);
    }
    const std::string& path() const { return path_; }
    void write(const std::string& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // What has arrived so far.
    std::string& received() {
        char buffer[256];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) received_.append(buffer, size_t(n));
        return received_;
    }

private:
    int fd_ = -1;
    std::string path_;
    std::string received_;
};

class ScreenFollowTest : public DesktopTest {
protected:
    void TearDown() override {
        if (delegate->serialController()) {
            if (TamSerialPortPtr port = delegate->serialController()->serialPort()) {
                delegate->serialController()->setSerialPort(nullptr);
                EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
            }
            delegate->disconnectSerialController();
        }
        SerialConnection.PortId = -1;
        SerialConnection.setPort(nullptr);
        SerialReceiveBuffer.clear();
        ResetMainProgramForTests();
        DesktopTest::TearDown();
    }
    // The program's passes run here, between the event loop's turns.
    bool runUntil(const std::function<bool()>& pred) {
        return pumpUntil([&] {
            ProgramPass();
            return pred();
        });
    }
    static int64_t columns() { return t_WindowPos(0, kWindowPosTextWidth); }
    static int64_t lines() { return t_WindowPos(0, kWindowPosTextHeight); }
    static std::string sizeAnswer() {
        return "\x1b[8;" + std::to_string(lines()) + ";" + std::to_string(columns()) + "t";
    }
};

TEST_F(ScreenFollowTest, AWiderOrZoomedWindowGetsOtherColumnsAndTheFarEndLearnsThem) {
    delegate->connectSerialController(
        TamSerialPortManager::createWithRegistry(std::make_shared<TamFakeSerialDeviceRegistry>()));
    launch([] { ProgramStartup(); });
    FarEnd far;
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(far.path());
    ASSERT_TRUE(port);
    port->setTerminalEmulation("ANSI/VT100");
    port->setScreenSize("dem Fenster folgen");
    ZelTerminalController& controller = *delegate->serialController();
    controller.setSerialPort(port);
    controller.openOrClosePort();
    ASSERT_TRUE(runUntil([&] { return port->isOpen() && controller.screenFollowsWindow(); }));
    zel::qt::DesktopWindow* window = windowOf(0);
    ASSERT_TRUE(window->followsSize());
    ASSERT_TRUE(runUntil([&] { return SerialConnection.TextColumns == columns(); }));

    // Ten cells wider at the window's scale.
    const int64_t before = columns(), linesBefore = lines();
    const int64_t cell = t_WindowPos(0, kWindowPosPictureWidth) / before;
    const int wider = int(std::lround(double(10 * cell) * window->scale()));
    window->resize(window->width() + wider, window->height());
    ASSERT_TRUE(runUntil([&] { return columns() == before + 10; })) << columns();
    EXPECT_EQ(lines(), linesBefore);
    far.write("\x1b[18t\x1b[999;999H\x1b[6n");
    const std::string answer = sizeAnswer() + "\x1b[" + std::to_string(lines()) + ";" + std::to_string(columns()) + "R";
    EXPECT_TRUE(runUntil([&] { return far.received() == answer; })) << far.received();
    EXPECT_EQ(SerialConnection.TextColumns, before + 10);
    // The picture fills the window again: the frame follows the new screen.
    EXPECT_TRUE(
        runUntil([&] { return std::abs(window->width() - window->baseContentSize().width() * window->scale()) <= 1; }));

    // Twice the zoom in the same window: about half the columns and lines.
    far.received().clear();
    const double scale = window->scale();
    const int64_t wide = columns();
    window->setZoom(2 * scale);
    ASSERT_GT(window->zoom(), scale);
    ASSERT_TRUE(runUntil([&] { return columns() < wide; })) << columns();
    EXPECT_NEAR(double(columns()), double(wide) * scale / window->scale(), 2.0);
    far.write("\x1b[18t");
    EXPECT_TRUE(runUntil([&] { return far.received() == sizeAnswer(); })) << far.received();

    // A fixed size again: the window no longer decides.
    port->setScreenSize("80×24");
    controller.serialPreferencesUpdateHandler();
    ASSERT_TRUE(runUntil([&] { return columns() == 80 && lines() == 24; }));
    EXPECT_FALSE(window->followsSize());
    window->resize(window->width() + wider, window->height());
    // Asked after the resize, answered after anything it could have asked for.
    far.received().clear();
    far.write("\x1b[18t");
    EXPECT_TRUE(runUntil([&] { return far.received() == "\x1b[8;24;80t"; })) << far.received();
}

}  // namespace
