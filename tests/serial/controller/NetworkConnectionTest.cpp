// SPDX-License-Identifier: GPL-3.0-or-later
// A network port behind a real ser2net, through the controller: a server
// that goes away is waited for like an unplugged device (tried again after
// growing pauses, then opened with the settings it had), and the capture and
// the printer copy work as on a local port.
#include "support/ConnectionFixture.h"

#include "auxwindows/Printer.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/controller/SerialConnection.h"
#include "support/Ser2net.h"

#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <iterator>

using zel::auxwindows::PrinterContents;
using zel::serial::SetReceiveCapture;

namespace {

constexpr const char* kWaiting = "Warte auf Gerät…";

class NetworkConnectionTest : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        if (Ser2net::program().empty()) GTEST_SKIP() << "ser2net is not installed";
        server = std::make_unique<Ser2net>(std::vector<Ser2net::Entry>{{Ser2net::Kind::Rfc2217, remote.path()},
                                                                       {Ser2net::Kind::Telnet, plain.path()}});
        ASSERT_TRUE(server->start());
    }
    void TearDown() override {
        ConnectionFixture::TearDown();
        server.reset();
    }
    TamSerialPortPtr connect() {
        TamSerialPortPtr port = TamSerialPort::serialPortWithPath(server->url(0));
        port->setBaudRate(4800);
        port->setTerminalEmulation("DEC VT52");
        controller->setSerialPort(port);
        controller->openOrClosePort();
        EXPECT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
        return port;
    }
    void dropServer() {
        server->stop();
        EXPECT_TRUE(pumpUntil([] { return !SerialConnection.connected(); }));
        EXPECT_TRUE(controller->waitingForDevice());
        EXPECT_EQ(controls.titles.back(), kWaiting);
    }
    // Whether the span passed without a connection.
    bool staysUnconnectedFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        pumpUntil([&] { return SerialConnection.connected() || std::chrono::steady_clock::now() > until; });
        return !SerialConnection.connected();
    }

    RemoteEnd remote, plain;
    std::unique_ptr<Ser2net> server;
};

}  // namespace

TEST_F(NetworkConnectionTest, ADroppedServerIsTriedAgainUntilItAnswersAndTheSettingsStay) {
    TamSerialPortPtr port = connect();
    dropServer();
    const std::string notYet = "Reconnect: " + port->name() + " is not reachable yet.";
    EXPECT_TRUE(pumpUntil([&] { return log.contains(notYet); }));
    EXPECT_FALSE(SerialConnection.connected());
    ASSERT_TRUE(server->start());
    // The pauses grow (1, 2, 4, 8, 16 s): on a slow machine the server may be
    // back only after a later, longer pause.
    ASSERT_TRUE(desktop->pumpUntil([] { return SerialConnection.connected(); }, std::chrono::seconds(45)));
    EXPECT_TRUE(log.contains("Reconnect: " + port->name() + " is back."));
    EXPECT_EQ(controller->serialPort(), port);
    EXPECT_EQ(port->baudRate(), 4800u);
    EXPECT_EQ(port->terminalEmulation(), "DEC VT52");
    EXPECT_EQ(controls.titles.back(), "Trennen");
    EXPECT_FALSE(controller->waitingForDevice());
    ASSERT_EQ(port->queueData("ok"), TamQueueResult::Queued);
    EXPECT_EQ(readRemote(remote, 2), "ok");
}

TEST_F(NetworkConnectionTest, NoTryAfterTheWaitWasCancelled) {
    connect();
    dropServer();
    controller->cancelWaitForDevice();
    ASSERT_TRUE(server->start());
    EXPECT_TRUE(staysUnconnectedFor(std::chrono::milliseconds(3500)));
    EXPECT_FALSE(controller->waitingForDevice());
}

TEST_F(NetworkConnectionTest, TheCaptureHoldsTheDevicesBytesAndThePrinterGetsItsCopy) {
    const std::string capture = (std::filesystem::temp_directory_path() / "zel-network-capture.bin").string();
    std::filesystem::remove(capture);
    TamSerialPortPtr port = connect();
    port->setDumpPrinter(true);
    zel::auxwindows::ClearPrinter();
    // Once a byte went through, ser2net has set the device up (raw, no CR to LF).
    ASSERT_EQ(port->queueData("go"), TamQueueResult::Queued);
    ASSERT_EQ(readRemote(remote, 2), "go");
    ASSERT_TRUE(SetReceiveCapture(capture));
    // 0xFF travels doubled on the wire; the capture holds the device's bytes.
    const std::string sent = "ab\xff\r\n";
    remote.write(sent);
    const auto captured = [&] {
        std::ifstream in(capture, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_TRUE(pumpUntil([&] { return captured().size() >= sent.size(); }));
    SetReceiveCapture("");
    EXPECT_EQ(captured(), sent);
    EXPECT_TRUE(pumpUntil([] { return PrinterContents().find("ab") != std::string::npos; })) << PrinterContents();
    std::filesystem::remove(capture);
}

TEST_F(NetworkConnectionTest, AServerWithoutTheComPortOptionIsNamedInTheTitleAndTheStatusLine) {
    const std::string url = "rfc2217://127.0.0.1:" + std::to_string(server->entry(1).port);
    TamSerialPortPtr port = TamSerialPort::serialPortWithPath(url);
    controller->setSerialPort(port);
    controller->openOrClosePort();
    ASSERT_TRUE(pumpUntil([] { return SerialConnection.connected(); }));
    EXPECT_TRUE(
        pumpUntil([&] { return desktop->programWindow(0).title.find("einfaches Telnet") != std::string::npos; }));
    EXPECT_EQ(desktop->programWindow(0).title, "ZelTerminal • Verbunden mit „" + url + "“ • einfaches Telnet");
    EXPECT_NE(controls.status().find("einfaches Telnet"), std::string::npos) << controls.status();
    ASSERT_EQ(port->queueData("x"), TamQueueResult::Queued);
    EXPECT_EQ(readRemote(plain, 1), "x");
}
