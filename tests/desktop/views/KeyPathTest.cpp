// SPDX-License-Identifier: GPL-3.0-or-later
// Keys from a Qt key event to the bytes on the line: the view, the key
// translation, the main program's pass and the ANSI/VT100 emulation's keys,
// with a pseudo-terminal as the far end.
#include "support/qt/QtFixture.h"

#include "desktop/views/KeyMap.h"
#include "emulation/EmulationRegistry.h"
#include "emulation/TerminalDecoderState.h"
#include "events/InputEvents.h"
#include "program/MainProgram.h"
#include "runtime/windows/Geometry.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/controller/ZelTerminalController.h"
#include "serial/device/FakeSerialDeviceRegistry.h"
#include "serial/device/TamSerialPort.h"
#include "serial/device/TamSerialPortManager.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// X11's modifier bits as a key event's native modifiers carry them.
constexpr quint32 kX11Shift = 0x1, kX11Control = 0x4, kX11NumLock = 0x10;

// The far end of a pseudo-terminal.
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
    void write(std::string_view bytes) { EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // What arrived up to and with the byte `last`, while the pump turns the event loop.
    std::string readThrough(char last, const std::function<bool(const std::function<bool()>&)>& pump) {
        std::string got;
        pump([&] {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) {
                char c;
                while (got.find(last) == std::string::npos && ::read(fd_, &c, 1) == 1) got += c;
            }
            return got.find(last) != std::string::npos;
        });
        return got;
    }

private:
    int fd_ = -1;
    std::string path_;
};

struct Key {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    uint32_t scanCode;  // evdev
    quint32 native;
    QString text;
};

const Key kSentinel{Qt::Key_A, Qt::NoModifier, 30, 0, "a"};

class KeyPathTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        launchWithWindow0();
        t_WindowFront(0);
        manager = TamSerialPortManager::createWithRegistry(std::make_shared<TamFakeSerialDeviceRegistry>());
        delegate->connectSerialController(manager);
        ASSERT_FALSE(far.path().empty());
        port = TamSerialPort::serialPortWithPath(far.path());
        ASSERT_TRUE(port);
        port->setTerminalEmulation(std::string(TitleOf(EmulationId::Ansi)));
        controller()->setSerialPort(port);
        controller()->serialPreferencesUpdateHandler();
        controller()->openOrClosePort();
        ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
    }
    void TearDown() override {
        controller()->setSerialPort(nullptr);
        EXPECT_TRUE(pumpUntil([&] { return port->waitUntilClosed(std::chrono::milliseconds(0)); }));
        delegate->disconnectSerialController();
        manager.reset();
        SerialConnection.PortId = -1;
        SerialConnection.setPort(nullptr);
        SerialReceiveBuffer.clear();
        DesktopTest::TearDown();
    }
    ZelTerminalController* controller() { return delegate->serialController().get(); }

    void press(const Key& k) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, k.qtKey, k.modifiers, k.scanCode + kX11KeyCodeOffset, 0, k.native, k.text);
            QCoreApplication::sendEvent(view(0), &event);
        }
        while (KeyEventPending.load()) ProgramPass();
    }
    // The bytes the keys send: a sentinel key follows them, so that a
    // missing and an extra byte both show.
    std::string typed(std::initializer_list<Key> keys) {
        for (const Key& k : keys) press(k);
        press(kSentinel);
        std::string got = far.readThrough('a', [](const std::function<bool()>& pred) { return pumpUntil(pred); });
        EXPECT_FALSE(got.empty() || got.back() != 'a') << "the sentinel never came";
        if (!got.empty()) got.pop_back();
        return got;
    }
    // The far end's request, once the decoder has read it: a status report
    // asked behind it is answered after it.
    void farEndSends(std::string_view bytes) {
        far.write(std::string(bytes) + "\x1b[5n");
        EXPECT_EQ(far.readThrough('n', [](const std::function<bool()>& pred) { return pumpUntil(pred); }), "\x1b[0n");
    }

    FarEnd far;
    std::shared_ptr<TamSerialPortManager> manager;
    TamSerialPortPtr port;
};

const Key kNumLock{Qt::Key_NumLock, Qt::NoModifier, 69, 0, ""};
const Key kKeypadOne{Qt::Key_1, Qt::KeypadModifier, 79, kX11NumLock, "1"};
const Key kKeypadUp{Qt::Key_Up, Qt::KeypadModifier, 72, 0, ""};  // keypad 8 with Num Lock off
const Key kCtrlRight{Qt::Key_Right, Qt::ControlModifier, 106, kX11Control, ""};
const Key kShiftTab{Qt::Key_Backtab, Qt::ShiftModifier, 15, kX11Shift, ""};

TEST_F(KeyPathTest, TheKeypadSendsItsCharactersWithNumLockAndItsCursorKeysWithout) {
    const Key home{Qt::Key_Home, Qt::KeypadModifier, 71, 0, ""};
    // Num Lock itself sends nothing; then the digit as it is.
    EXPECT_EQ(typed({kNumLock, kKeypadOne}), "1");
    EXPECT_EQ(typed({kKeypadUp, home}), "\x1b[A\x1b[H");
}

// The keypad is the same in every emulation; the vintage ones keep what
// their terminals' keys sent, and their own back-tab.
TEST_F(KeyPathTest, TheVintageEmulationsShareTheKeypadAndKeepTheirKeys) {
    port->setTerminalEmulation(std::string(TitleOf(EmulationId::VT52)));
    port->setOriginalKeys(true);
    controller()->serialPreferencesUpdateHandler();
    EXPECT_EQ(typed({kNumLock, kKeypadOne}), "1");
    EXPECT_EQ(typed({kKeypadUp}), "\x1b"
                                  "A");
    EXPECT_EQ(typed({kCtrlRight}), "\x1b"
                                   "C");
    EXPECT_EQ(typed({kShiftTab}), "\x14");
}

TEST_F(KeyPathTest, AnsiKeysSendWhatXtermSends) {
    const Key insert{Qt::Key_Insert, Qt::NoModifier, 110, 0, ""};
    EXPECT_EQ(typed({kCtrlRight}), "\x1b[1;5C");
    EXPECT_EQ(typed({kShiftTab}), "\x1b[Z");
    EXPECT_EQ(typed({insert}), "\x1b[2~");
}

// Application keypad mode as xterm keeps it by default: the keypad's own
// sequences while Num Lock is off, its characters while it is on.
TEST_F(KeyPathTest, TheApplicationKeypadFollowsTheFarEndsMode) {
    const Key enter{Qt::Key_Enter, Qt::KeypadModifier, 96, 0, "\r"};
    farEndSends("\x1b=");
    EXPECT_EQ(typed({enter}), "\x1bOM");
    EXPECT_EQ(typed({kKeypadOne, kKeypadUp}), "1\x1b[A");
    farEndSends("\x1b>");
    EXPECT_EQ(typed({enter}), "\r");
}

}  // namespace
