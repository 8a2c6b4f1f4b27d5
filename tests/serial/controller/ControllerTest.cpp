// SPDX-License-Identifier: GPL-3.0-or-later
// The connection controller: its lists, the port's events, the colour
// indexes, device announcements and the receive path.
#include "support/ConnectionFixture.h"

#include "auxwindows/Printer.h"
#include "render/ScreenText.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/device/NotificationCenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// Calls the controller's port callbacks by hand, in the order a port would, and reads the results
// from the shared SerialConnection and SerialReceiveBuffer, the recorded button titles and the
// recorded desktop.
class ControllerTest : public ConnectionFixture {
protected:
    // Looking does not consume: a test can call this repeatedly and still find the earlier bytes.
    std::string buffered() {
        const std::vector<uint8_t> bytes = SerialReceiveBuffer.contents();
        return {bytes.begin(), bytes.end()};
    }
    // Goes straight to the delegate callback, so no byte has to pass through a real device.
    void receive(const TamSerialPortPtr& port, const std::string& text) {
        controller->serialPortDidReceiveData(port, std::vector<uint8_t>(text.begin(), text.end()));
    }
};

TEST_F(ControllerTest, OpenedAndClosed) {
    TamSerialPortPtr port = listedPort("/dev/ttyUSB7", "usbserial-A1");
    // Choosing the port also makes the controller its delegate, which has to happen before the
    // port reports anything.
    controller->setSerialPort(port);
    EXPECT_EQ(port->delegate(), controller);
    controller->serialPortWasOpened(port);

    EXPECT_THAT(controls.titles, ElementsAre("Verbinden", "Trennen"));
    EXPECT_GE(SerialConnection.PortId, 1);
    EXPECT_EQ(SerialConnection.PortName(), "usbserial-A1");
    EXPECT_EQ(SerialConnection.PortPath(), "/dev/ttyUSB7");
    EXPECT_EQ(desktop->programWindow(0).title, "ZelTerminal • Verbunden mit „usbserial-A1“ • 115200 Baud");
    EXPECT_EQ(SerialConnection.TextColumns, 80);
    EXPECT_EQ(SerialConnection.TextRows, 25);
    EXPECT_TRUE(SerialConnection.IgnoreCRLF);
    EXPECT_EQ(SerialConnection.FontColor, 12);
    // Opening queues three colour commands for the terminal, each ESC and one byte: 64 plus the
    // font index 12, then 80 and 110, each plus the background index 0.
    EXPECT_EQ(buffered(), std::string({27, 64 + 12, 27, 80, 27, 110}));
    EXPECT_EQ(SerialConnection.Port(), port);
    EXPECT_TRUE(log.contains("serialPortWasOpened: Called."));

    // Closing sets PortId to -1 and empties the name, which is what the rest of the program sees
    // as not connected.
    controller->serialPortWasClosed(port);
    EXPECT_EQ(controls.titles.back(), "Verbinden");
    EXPECT_EQ(SerialConnection.PortId, -1);
    EXPECT_EQ(SerialConnection.PortName(), "");
    EXPECT_EQ(desktop->programWindow(0).title, "ZelTerminal");
    EXPECT_EQ(SerialConnection.Port(), port);  // kept for a later reset
}

// A name the table does not turn into an index gives the default: "Lila" yields font 12, while
// "Schwarz" yields a real 0. Without a connection the port's colours do not count at all, so "Rot"
// on "Weiß" still gives 12 and 0.
TEST_F(ControllerTest, ColourIndexes) {
    struct Case {
        bool connected;
        const char* font;
        const char* background;
        int64_t fontIndex;
        int64_t backgroundIndex;
    };
    const std::vector<Case> cases = {
        {true, "Grün", "Schwarz", 12, 0}, {true, "Weiß", "Weiß", 15, 15}, {true, "Lila", "Grau", 12, 0},
        {true, "Schwarz", "Rot", 0, 0},   {false, "Rot", "Weiß", 12, 0},
    };
    TamSerialPortPtr port = listedPort("/dev/ttyUSB7", "usbserial-A1");
    controller->setSerialPort(port);
    for (const Case& c : cases) {
        // PortId alone decides whether the controller counts as connected here; the port itself is
        // never opened.
        SerialConnection.PortId = c.connected ? 5 : -1;
        port->setFontColor(c.font);
        port->setBackgroundColor(c.background);
        EXPECT_EQ(controller->FontColorIndex(), c.fontIndex) << c.font;
        EXPECT_EQ(controller->BackgroundColorIndex(), c.backgroundIndex) << c.background;
    }
}

// Two handlers share the work: the first copies the port's settings into SerialConnection and
// leaves the receive buffer alone, the second queues the colour commands for the terminal.
TEST_F(ControllerTest, PreferenceHandlersCopyTheSettings) {
    TamSerialPortPtr port = listedPort("/dev/ttyUSB7", "usbserial-A1");
    controller->setSerialPort(port);
    SerialConnection.PortId = 5;
    port->setShouldEchoKeyboardData(true);
    port->setDumpPrinter(true);
    port->setIgnoreCRLF(false);
    port->setFontColor("Rot");
    port->setBackgroundColor("Weiß");
    controller->serialPreferencesUpdateHandler();
    EXPECT_TRUE(SerialConnection.EchoKeyboard);
    EXPECT_TRUE(SerialConnection.DumpPrinter);
    EXPECT_FALSE(SerialConnection.IgnoreCRLF);
    EXPECT_EQ(SerialConnection.FontColor, 1);
    EXPECT_EQ(SerialConnection.BackgroundColor, 15);
    EXPECT_EQ(buffered(), "");
    controller->serialColorPrefsUpdateHandler();
    // Font index 1 gives 64 + 1 = 65. Background index 15 is used twice, as 80 + 15 = 95 and 110 +
    // 15 = 125.
    EXPECT_EQ(buffered(), std::string({27, 65, 27, 95, 27, 125}));
}

// The same callback has two meanings, told apart by ResetInProgress. During a reset the device is
// expected to vanish, so the port stays chosen and no status appears; otherwise the controller
// lets go of the port and tells the user.
TEST_F(ControllerTest, RemovedFromTheSystem) {
    TamSerialPortPtr port = listedPort("/dev/ttyUSB7", "usbserial-A1");
    controller->setSerialPort(port);
    SerialConnection.ResetInProgress = true;
    controller->serialPortWasRemovedFromSystem(port);
    EXPECT_EQ(controls.titles.back(), "Reset ausführen");
    EXPECT_EQ(controller->serialPort(), port);

    EXPECT_EQ(controls.status(), "");

    SerialConnection.ResetInProgress = false;
    controller->serialPortWasRemovedFromSystem(port);
    EXPECT_EQ(controls.titles.back(), "Anschluss wählen");
    EXPECT_EQ(controls.status(), "Gerät „usbserial-A1“ (/dev/ttyUSB7) wurde entfernt");
    EXPECT_FALSE(controller->serialPort());
    // The port may outlive its removal in other hands, so it must not keep the controller as its
    // delegate.
    EXPECT_FALSE(port->delegate());
    // Both calls are logged, whichever way they went.
    EXPECT_EQ(log.count("serialPortWasRemovedFromSystem: Called."), 2u);
}

TEST_F(ControllerTest, ErrorsAreLoggedAndShown) {
    TamSerialPortPtr port = listedPort("/dev/ttyUSB7", "usbserial-A1");
    const TamSerialError error = TamSerialError::posix(EIO, "/dev/ttyUSB7");
    // Drops what the setup logged, since the check below compares the complete list of lines and
    // their order.
    log.clear();
    // The port was never handed to setSerialPort: the callback works from its argument, not from
    // the controller's chosen port.
    controller->serialPortDidEncounterError(port, error);
    EXPECT_THAT(log.lines(), ElementsAre("SerialPort usbserial-A1 encountered an error: " + error.description(),
                                         "serialPort, didEncounterError: Called."));
    // The port never opened: a failed open, in the window and on the desktop.
    const std::string told = "/dev/ttyUSB7 antwortet nicht: Ein-/Ausgabefehler";
    EXPECT_EQ(controls.status(), told);
    EXPECT_THAT(desktop->notifications(),
                ElementsAre(std::pair<std::string, std::string>{"Verbindung fehlgeschlagen", told}));
}

// Announcements reach the controller through the notification center, not by a direct call. A list
// of several ports becomes one desktop notification for each, in list order, while the log names
// them together on one line.
TEST_F(ControllerTest, DeviceAnnouncements) {
    TamSerialPortPtr a = listedPort("/dev/ttyUSB7", "usbserial-A1");
    TamSerialPortPtr b = listedPort("/dev/ttyACM0", "usbmodem1");
    zel::NotificationCenter& center = zel::NotificationCenter::defaultCenter();
    // std::any gives its value back only as the exact type stored, so the list must be put in as a
    // vector of TamSerialPortPtr.
    std::map<std::string, std::any> plugged{{TamConnectedSerialPortsKey, std::vector<TamSerialPortPtr>{a, b}}};
    center.post({TamSerialPortWasConnectedNotification, manager.get(), plugged});
    std::map<std::string, std::any> pulled{{TamDisconnectedSerialPortsKey, std::vector<TamSerialPortPtr>{a}}};
    center.post({TamSerialPortWasDisconnectedNotification, manager.get(), pulled});
    // An announcement without any user info is logged as a call but shows nothing, as it names no
    // port.
    center.post({TamSerialPortWasConnectedNotification, manager.get(), std::nullopt});
    // The list emptied at exit is no device gone: nothing to tell the user.
    center.post({TamSerialPortListWasClearedNotification, manager.get(), pulled});

    using Shown = std::pair<std::string, std::string>;
    // The match is exact: three entries prove that neither the announcement without info nor the
    // cleared list added a fourth.
    EXPECT_THAT(
        desktop->notifications(),
        ElementsAre(
            Shown{"Serielles Gerät angeschlossen",
                  "Serielles Gerät usbserial-A1 wurde an Ihren Computer angeschlossen."},
            Shown{"Serielles Gerät angeschlossen", "Serielles Gerät usbmodem1 wurde an Ihren Computer angeschlossen."},
            Shown{"Serielles Gerät entfernt", "Serielles Gerät usbserial-A1 wurde von Ihren Computer entfernt."}));
    EXPECT_TRUE(log.contains("serialPortsWereConnected: (usbserial-A1, usbmodem1)"));
    EXPECT_TRUE(log.contains("postUserNotificationForConnectedPorts: Called."));
    EXPECT_TRUE(log.contains("serialPortsWereDisconnected: (usbserial-A1)"));
    EXPECT_TRUE(log.contains("postUserNotificationForDisconnectedPorts: Called."));
    EXPECT_TRUE(log.contains("serialPortsWereConnected: Called."));
}

// A chunk takes two ways at once. The decoded form goes to the receive buffer and a readable form
// to the printer, where the escape character is spelled out as "[Esc]".
TEST_F(ControllerTest, ReceivedChunks) {
    TamSerialPortPtr port = listedPort("/dev/ttyUSB7", "usbserial-A1");
    controller->setSerialPort(port);
    port->setTerminalEmulation("DEC VT52");
    port->setDumpPrinter(true);
    // The printer's contents are global to the process, so text left by another test would spoil
    // the comparison.
    zel::auxwindows::ClearPrinter();

    receive(port, "ab\r\n"
                  "\x1b"
                  "H");
    // The line feed after CR is dropped, and ESC H of the VT52 becomes the single control byte 25.
    EXPECT_EQ(buffered(), std::string("ab\r") + char(25));
    EXPECT_EQ(zel::auxwindows::PrinterContents(), "ab\r[Esc]H");
    EXPECT_TRUE(PrinterDirty);
    // Counts the bytes that arrived, not those stored: "ab", CR, LF, ESC and H make 6, although
    // the buffer holds 4.
    EXPECT_EQ(SerialReceiveBuffer.LastLength, 6);
    EXPECT_FALSE(SerialReceiveBuffer.Running);

    // With the buffer disabled a chunk is thrown away whole. LastLength still changes to its 5
    // bytes, while the stored text stays as it was.
    SerialReceiveBuffer.Enabled = false;
    receive(port, "12345");
    EXPECT_TRUE(log.contains("serialPort, didReceiveData: 5 Bytes discarded"));
    EXPECT_EQ(SerialReceiveBuffer.LastLength, 5);
    EXPECT_EQ(buffered(), std::string("ab\r") + char(25));
}

TEST_F(ControllerTest, AResetBetweenPortIdAndPortOnlyLogs) {
    // The opened callback has set PortId but not yet Port.
    SerialConnection.PortId = 5;
    log.clear();
    // The reset has to return before it sets ResetInProgress. Left on without a port, the flag
    // would make a later removal of the device look like part of a reset.
    s_SerialPortReset();
    EXPECT_FALSE(SerialConnection.ResetInProgress);
    EXPECT_TRUE(log.contains("s_SerialPortReset: Called."));
    EXPECT_FALSE(log.contains("s_SerialPortReset: Port shut down."));
}

TEST_F(ControllerTest, DevicesNeverListedGoWithoutANotification) {
    registry->pullOut("/dev/ttyS5");
    // Stands in for the event loop seeing the device monitor readable, which makes the registry's
    // change get processed.
    desktop->fireReadable(registry->monitorDescriptor());
    EXPECT_TRUE(desktop->notifications().empty());
    // An empty list of ports must be stopped before the announcement, or the log would show this
    // line with empty brackets.
    EXPECT_FALSE(log.contains("serialPortsWereDisconnected: ()"));
}

// The decoder does not look at the port but at this context, so a setting missing from the copy
// would silently have no effect on received text.
TEST_F(ControllerTest, TheDecoderContextCarriesEveryTerminalSetting) {
    TamSerialPortPtr port = listedPort("/dev/ttyUSB7", "usbserial-A1");
    controller->setSerialPort(port);
    TamTerminalSettings settings;
    settings.terminalEmulation = "ADM-3A";
    settings.showCtrlCharacters = true;
    settings.ignoreCRLF = false;
    settings.makeLFCR = true;
    settings.dumpPrinter = true;
    settings.crMovesToColumnOne = true;
    settings.twentyFourLines = true;
    port->setTerminalSettings(settings);
    const DecoderContext context = DecoderContextFor(*port, *controller);
    EXPECT_EQ(context.settings.terminalEmulation, "ADM-3A");
    EXPECT_TRUE(context.settings.showCtrlCharacters);
    EXPECT_FALSE(context.settings.ignoreCRLF);
    EXPECT_TRUE(context.settings.makeLFCR);
    EXPECT_TRUE(context.settings.dumpPrinter);
    EXPECT_TRUE(context.settings.crMovesToColumnOne);
    EXPECT_TRUE(context.settings.twentyFourLines);
    // The link is a plain pointer to the controller, without ownership; the controller must live
    // as long as the context is used.
    EXPECT_EQ(context.link, controller.get());
}

TEST_F(ControllerTest, TwentyFourLinesWhileAPortWithTheSettingIsOpen) {
    TamSerialPortPtr port = listedPort("/dev/ttyUSB7", "usbserial-A1");
    controller->setSerialPort(port);
    port->setTwentyFourLines(true);
    // Something on the bottom line and the cursor there.
    t_Vtab(0, 25);
    t_Print(0, std::string_view("bottom"));
    // Builds a new context at each call, so it shows the settings of that moment.
    auto rows = [&] { return DecoderContextFor(*port, *controller).textRows; };
    // Selector 3 reads the window's last line; selector 5, used below, reads the cursor's line.
    auto lastLine = [] { return t_WindowPos(0, 3); };
    auto line25 = [] { return t_GetScreen(0, "").substr(24 * 80, 80); };

    controller->serialPortWasOpened(port);
    EXPECT_EQ(rows(), 24);
    EXPECT_EQ(SerialConnection.TextRows, 24);
    EXPECT_EQ(lastLine(), 24);
    EXPECT_EQ(t_WindowPos(0, 5), 24);
    EXPECT_EQ(line25(), std::string(80, ' '));
    // Line feeds scroll lines 1 to 24; line 25 stays blank.
    for (int i = 0; i < 30; ++i) t_Print(0, std::string_view("line\r"));
    EXPECT_EQ(line25(), std::string(80, ' '));
    EXPECT_EQ(t_GetScreen(0, "").substr(22 * 80, 4), "line");

    // Closing gives the whole screen back.
    controller->serialPortWasClosed(port);
    EXPECT_EQ(lastLine(), 25);
    EXPECT_EQ(SerialConnection.TextRows, 25);

    // Clearing the setting while open does as well, and setting it again cuts again.
    controller->serialPortWasOpened(port);
    EXPECT_EQ(rows(), 24);
    port->setTwentyFourLines(false);
    // The preferences handler applies a changed setting to a port that is already open, without
    // closing it.
    controller->serialPreferencesUpdateHandler();
    EXPECT_EQ(lastLine(), 25);
    EXPECT_EQ(rows(), 25);
    port->setTwentyFourLines(true);
    controller->serialPreferencesUpdateHandler();
    // Going back to 24 lines works on the open port too, so the cut is not tied to the moment of
    // opening.
    EXPECT_EQ(lastLine(), 24);
    EXPECT_EQ(rows(), 24);

    // Without the setting nothing changes at open.
    controller->serialPortWasClosed(port);
    port->setTwentyFourLines(false);
    controller->serialPortWasOpened(port);
    EXPECT_EQ(lastLine(), 25);
    EXPECT_EQ(rows(), 25);
}

TEST_F(ControllerTest, LineFunctionsWhileNotConnected) {
    log.clear();
    s_SerialSendString("x");
    s_SerialPortReset();
    // Each function logs its call and returns. The exact list shows that without a connection
    // nothing further was tried.
    EXPECT_THAT(log.lines(), ElementsAre("s_SerialSendString: Called.", "s_SerialPortReset: Called."));
}

}  // namespace
