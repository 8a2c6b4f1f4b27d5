// SPDX-License-Identifier: GPL-3.0-or-later
// Network ports against a real ser2net serving pseudo-terminals: bytes both
// ways, line settings arriving in the device's termios, a server that goes
// away and comes back, and the ways a connection fails; and servers of our
// own that misbehave on purpose.
#include "support/Ser2net.h"
#include "support/SerialFixture.h"

#include "platform/MainThread.h"
#include "serial/controller/PortProblems.h"
#include "serial/network/NetworkConnect.h"
#include "serial/network/NetworkLink.h"
#include "serial/network/NetworkProblems.h"

#include <asm/termbits.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <numeric>
#include <thread>

namespace {

std::vector<uint8_t> allByteValues() {
    std::vector<uint8_t> all(256);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// A socket listening on the loopback at a port the kernel chose, with
// `backlog`, closed with it.
struct LoopbackListener {
    int fd = -1;
    sockaddr_in address{};
    bool listening = false;
    explicit LoopbackListener(int backlog) : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof address;
        listening = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::listen(fd, backlog) == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &len) == 0;
    }
    ~LoopbackListener() {
        if (fd >= 0) ::close(fd);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    std::string url() const { return "rfc2217://127.0.0.1:" + std::to_string(ntohs(address.sin_port)); }
};

class NetworkPortTest : public SerialFixture {
protected:
    void SetUp() override {
        SerialFixture::SetUp();
        if (Ser2net::program().empty()) GTEST_SKIP() << "ser2net is not installed";
        server = std::make_unique<Ser2net>(std::vector<Ser2net::Entry>{
            {Ser2net::Kind::Rfc2217, rfcDevice.path()},
            {Ser2net::Kind::RawTcp, rawDevice.path()},
            {Ser2net::Kind::Telnet, telnetDevice.path()},
        });
        ASSERT_TRUE(server->start()) << "ser2net did not start";
    }
    void TearDown() override {
        SerialFixture::TearDown();
        server.reset();
    }

    TamSerialPortPtr portAt(const std::string& url) {
        auto port = TamSerialPort::serialPortWithPath(url);
        if (port) port->setDelegate(delegate);
        return port;
    }

    PtyPair rfcDevice, rawDevice, telnetDevice;
    std::unique_ptr<Ser2net> server;
};

}  // namespace

TEST_F(NetworkPortTest, EveryByteValueGoesBothWaysOverRfc2217AndRawTcp) {
    const struct {
        size_t entry;
        PtyPair* device;
    } cases[] = {{0, &rfcDevice}, {1, &rawDevice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(server->url(c.entry));
        delegate->received.clear();
        auto port = portAt(server->url(c.entry));
        ASSERT_TRUE(port);
        EXPECT_EQ(port->name(), server->url(c.entry));
        openAndWait(port);
        const std::vector<uint8_t> all = allByteValues();
        ASSERT_EQ(port->queueData(all), TamQueueResult::Queued);
        EXPECT_EQ(c.device->read(all.size()), all);
        c.device->write(all);
        EXPECT_TRUE(pumpUntil([&] { return delegate->received.size() >= all.size(); }));
        EXPECT_EQ(delegate->received, all);
        closeAndWait(port);
    }
    EXPECT_EQ(delegate->count("removed"), 0);
    EXPECT_TRUE(delegate->errors.empty());
}

TEST_F(NetworkPortTest, LineSettingsArriveInTheDevicesTermios) {
    auto port = portAt(server->url(0));
    openAndWait(port);
    const struct {
        uint32_t baud;
        unsigned parity, stopBits;
    } steps[] = {
        {57600, TamSerialPortParityEven, 2}, {1200, TamSerialPortParityOdd, 1}, {230400, TamSerialPortParityNone, 2}};
    for (const auto& s : steps) {
        port->setBaudRate(s.baud);
        port->setParity(s.parity);
        port->setNumberOfStopBits(s.stopBits);
        termios2 t{};
        // The master reads the slave's attributes. The kernel clears PARENB
        // on a pseudo-terminal, so only PARODD shows the parity asked for.
        const bool arrived = pumpUntil([&] {
            if (::ioctl(rfcDevice.farEnd(), TCGETS2, &t) != 0) return false;
            const bool parity =
                s.parity == TamSerialPortParityNone || bool(t.c_cflag & PARODD) == (s.parity == TamSerialPortParityOdd);
            return t.c_ospeed == s.baud && parity && bool(t.c_cflag & CSTOPB) == (s.stopBits == 2) &&
                   (t.c_cflag & CSIZE) == CS8;
        });
        EXPECT_TRUE(arrived) << s.baud << " baud: speed " << t.c_ospeed << ", cflag " << std::hex << t.c_cflag;
    }
    // A pseudo-terminal has no modem lines, so ser2net never answers
    // SET-CONTROL: said once in the log, and the line goes on working.
    port->setDTR(true);
    port->setRTS(true);
    const std::string unanswered =
        "RFC 2217: " + port->path() + " did not answer SET-CONTROL (DTR) within 1 s; going on without the answer";
    EXPECT_TRUE(pumpUntil([&] { return log.contains(unanswered); }));
    ASSERT_EQ(port->queueData("still here"), TamQueueResult::Queued);
    EXPECT_EQ(rfcDevice.read(10), std::vector<uint8_t>({'s', 't', 'i', 'l', 'l', ' ', 'h', 'e', 'r', 'e'}));
    pumpFor(std::chrono::milliseconds(1200));
    EXPECT_EQ(log.count(unanswered), 1u);
    EXPECT_TRUE(delegate->errors.empty());
    // The server reported the pseudo-terminal's lines: none up.
    EXPECT_TRUE(pumpUntil([&] { return !port->CTS() && !port->DSR() && !port->DCD(); }));
}

TEST_F(NetworkPortTest, AStoppedServerIsALostDeviceAndARestartedOneOpensAgain) {
    auto port = portAt(server->url(0));
    openAndWait(port);
    server->stop();
    EXPECT_TRUE(pumpUntil([&] { return delegate->count("removed") == 1; }));
    EXPECT_TRUE(pumpUntil([&] { return !port->isOpen() && port->waitUntilClosed(std::chrono::milliseconds(0)); }));
    const std::string lost = ConnectionLost(port->name(), port->path()).Text;
    EXPECT_NE(lost.find("verloren"), std::string::npos) << lost;
    // Not there yet: the open fails with words, the caller never waits.
    port->open();
    EXPECT_TRUE(pumpUntil([&] { return delegate->errorCount(ECONNREFUSED) == 1; }));
    ASSERT_TRUE(server->start());
    openAndWait(port);
    ASSERT_EQ(port->queueData("again"), TamQueueResult::Queued);
    EXPECT_EQ(rfcDevice.read(5), std::vector<uint8_t>({'a', 'g', 'a', 'i', 'n'}));
}

TEST_F(NetworkPortTest, FailedConnectionsEndInGermanWordsWithoutHoldingTheCaller) {
    const struct {
        std::string url;
        int code;
        const char* words;
    } cases[] = {
        {"rfc2217://127.0.0.1:" + std::to_string(Ser2net::freePort()), ECONNREFUSED, "lehnt die Verbindung ab"},
        {"tcp://no-such-host.invalid:4000", EHOSTUNREACH, "nicht gefunden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto port = portAt(c.url);
        ASSERT_TRUE(port);
        port->open();
        // The open returned before anything was known: the connecting is not the caller's.
        EXPECT_FALSE(port->isOpen());
        EXPECT_TRUE(pumpUntil([&] { return delegate->errorCount(c.code) == 1; }, std::chrono::seconds(30)));
        EXPECT_FALSE(port->isOpen());
        const PortProblem problem = OpenFailure({c.code, c.url, {}, {}});
        EXPECT_NE(problem.Text.find(c.words), std::string::npos) << problem.Text;
        // Failed means closed: it can be asked again.
        port->open();
        EXPECT_TRUE(pumpUntil([&] { return delegate->errorCount(c.code) == 2; }, std::chrono::seconds(30)));
    }
    EXPECT_EQ(delegate->count("opened"), 0);
}

TEST_F(NetworkPortTest, ACloseAskedWhileConnectingLeavesNothingOpen) {
    auto port = portAt(server->url(0));
    port->open();
    port->close();
    // Localhost may connect before the close: then the open is undone, never left standing.
    EXPECT_TRUE(pumpUntil([&] { return !port->isOpen() && port->waitUntilClosed(std::chrono::milliseconds(0)); }));
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(delegate->count("opened"), delegate->count("closed"));
    EXPECT_TRUE(delegate->errors.empty());
    // And the port opens normally afterwards.
    openAndWait(port);
}

TEST_F(NetworkPortTest, APlainTelnetServerOrGarbageIsSaidAndTheBytesStillFlow) {
    // ser2net without the COM port option refuses it.
    auto port = portAt("rfc2217://127.0.0.1:" + std::to_string(server->entry(2).port));
    openAndWait(port);
    EXPECT_TRUE(pumpUntil([&] { return delegate->errorCount(zel::net::kNoComPortAnswer) == 1; }));
    EXPECT_TRUE(log.contains("RFC 2217: " + port->path() + " refused the COM port option; going on as plain Telnet"));
    ASSERT_EQ(port->queueData("plain"), TamQueueResult::Queued);
    EXPECT_EQ(telnetDevice.read(5), std::vector<uint8_t>({'p', 'l', 'a', 'i', 'n'}));
    const auto text = OpenPortErrorText(zel::net::kNoComPortAnswer, port->path());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("einfaches Telnet"), std::string::npos);
    closeAndWait(port);

    // A server that answers with something else entirely.
    const LoopbackListener answering(1);
    ASSERT_TRUE(answering.listening);
    const int listener = answering.fd;
    std::thread garbage([listener] {
        const int c = ::accept(listener, nullptr, nullptr);
        const char reply[] = "HTTP/1.1 400 Bad Request\r\n\r\n\xff\xfa";
        (void)!::write(c, reply, sizeof reply - 1);
        char sink[256];
        while (::read(c, sink, sizeof sink) > 0) {}
        ::close(c);
    });
    auto confused = portAt(answering.url());
    openAndWait(confused);
    EXPECT_TRUE(pumpUntil([&] { return delegate->errorCount(zel::net::kNoComPortAnswer) == 2; }));
    closeAndWait(confused);
    garbage.join();
}

namespace {

// A COM port server of our own: it takes the option and keeps every byte
// the client sends, so that a test can look for exact commands.
class RecordingServer {
public:
    RecordingServer() {
        if (!listener_.listening) ADD_FAILURE() << "no listening socket";
        thread_ = std::thread([this] { serve(); });
    }
    ~RecordingServer() {
        ::shutdown(listener_.fd, SHUT_RDWR);
        thread_.join();
    }
    std::string url() const { return listener_.url(); }
    // Where `wanted` begins at or after `from`; npos when it has not come.
    size_t find(const std::vector<uint8_t>& wanted, size_t from = 0) {
        std::lock_guard lock(mutex_);
        if (from > bytes_.size()) return std::string::npos;
        const auto at =
            std::search(bytes_.begin() + static_cast<std::ptrdiff_t>(from), bytes_.end(), wanted.begin(), wanted.end());
        return at == bytes_.end() ? std::string::npos : static_cast<size_t>(at - bytes_.begin());
    }

private:
    void serve() {
        const int c = ::accept(listener_.fd, nullptr, nullptr);
        if (c < 0) return;
        const uint8_t takeComPort[] = {255, 253, 44};  // IAC DO COM-PORT-OPTION
        (void)!::write(c, takeComPort, sizeof takeComPort);
        uint8_t buffer[4096];
        ssize_t n;
        while ((n = ::read(c, buffer, sizeof buffer)) > 0) {
            std::lock_guard lock(mutex_);
            bytes_.insert(bytes_.end(), buffer, buffer + n);
        }
        ::close(c);
    }

    LoopbackListener listener_{1};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<uint8_t> bytes_;
};

}  // namespace

TEST_F(NetworkPortTest, BreakAndFlushGoToTheServerAsComPortCommands) {
    RecordingServer recorder;
    auto port = portAt(recorder.url());
    openAndWait(port);
    // IAC SB COM-PORT-OPTION SET-CONTROL value IAC SE, value 5 break on, 6 off.
    const std::vector<uint8_t> breakOn = {255, 250, 44, 5, 5, 255, 240}, breakOff = {255, 250, 44, 5, 6, 255, 240};
    const std::vector<uint8_t> during = {'d', 'u', 'r', 'i', 'n', 'g'};
    std::thread breaker([&] { port->sendBreak(); });
    EXPECT_TRUE(pumpUntil([&] { return recorder.find(breakOn) != std::string::npos; }));
    // Data waits while the line is in break, as the driver holds it on a local line.
    ASSERT_EQ(port->queueData(during), TamQueueResult::Queued);
    breaker.join();
    EXPECT_TRUE(pumpUntil([&] { return recorder.find(during) != std::string::npos; }));
    EXPECT_LT(recorder.find(breakOn), recorder.find(breakOff));
    EXPECT_LT(recorder.find(breakOff), recorder.find(during));

    // PURGE-DATA: 1 the server's receive buffer, 2 its transmit buffer, 3 both.
    const struct {
        TamFlush what;
        uint8_t value;
    } purges[] = {{TamFlush::Receive, 1}, {TamFlush::Transmit, 2}, {TamFlush::Both, 3}};
    size_t from = recorder.find(during);
    for (const auto& p : purges) {
        SCOPED_TRACE(int(p.value));
        port->flush(p.what);
        const std::vector<uint8_t> purge = {255, 250, 44, 12, p.value, 255, 240};
        EXPECT_TRUE(pumpUntil([&] { return recorder.find(purge, from) != std::string::npos; }));
        from = recorder.find(purge, from);
    }
    closeAndWait(port);
}

TEST_F(NetworkPortTest, AFlushReachesTheDeviceBehindSer2netAndABreakKeepsTheLineGoing) {
    auto port = portAt(server->url(0));
    openAndWait(port);
    FlushWatch watch(rfcDevice);
    // Once bytes from the device arrive, ser2net has opened it, and the
    // flushes of its opening are past.
    rfcDevice.write({'u', 'p'});
    ASSERT_TRUE(pumpUntil([&] { return delegate->received.size() >= 2; }));
    watch.drain();
    for (const FlushCase& c : kFlushCases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        port->flush(c.what);
        // ser2net drops the device's input along with a transmit purge.
        EXPECT_EQ(watch.waitFor(c.bits) & c.bits, c.bits);
    }
    port->flush(TamFlush::Receive);
    EXPECT_EQ(watch.waitFor(TIOCPKT_FLUSHREAD), TIOCPKT_FLUSHREAD) << "a receive purge dropped what was to be sent";
    // ser2net passes the break to the device, where a pseudo-terminal shows
    // nothing of it: the line goes on.
    std::thread([&] { port->sendBreak(); }).join();
    ASSERT_EQ(port->queueData("after"), TamQueueResult::Queued);
    EXPECT_TRUE(watch.waitForData(5));
    EXPECT_EQ(watch.data, std::vector<uint8_t>({'a', 'f', 't', 'e', 'r'}));
    EXPECT_TRUE(delegate->errors.empty());
}

TEST_F(NetworkPortTest, ARawTcpStreamHasNeitherBreakNorFlushAndSaysSoOnce) {
    auto port = portAt(server->url(1));
    openAndWait(port);
    for (int i = 0; i < 2; ++i) {
        std::thread([&] { port->sendBreak(); }).join();
        port->flush(TamFlush::Both);
    }
    const std::string prefix = "TamSerialPort: " + port->path() + " is a raw TCP stream and cannot ";
    EXPECT_EQ(log.count(prefix + "send a break; ignored"), 1u);
    EXPECT_EQ(log.count(prefix + "flush its buffers; ignored"), 1u);
    ASSERT_EQ(port->queueData("raw"), TamQueueResult::Queued);
    EXPECT_EQ(rawDevice.read(3), std::vector<uint8_t>({'r', 'a', 'w'}));
    EXPECT_TRUE(delegate->errors.empty());
}

namespace {

// ser2net listening on the IPv6 loopback only.
class NetworkPortIpv6Test : public SerialFixture {
protected:
    void SetUp() override {
        SerialFixture::SetUp();
        if (Ser2net::program().empty()) GTEST_SKIP() << "ser2net is not installed";
        if (!Ser2net::hasIpv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback (::1)";
        server = std::make_unique<Ser2net>(std::vector<Ser2net::Entry>{
            {Ser2net::Kind::Rfc2217, rfcDevice.path(), 0, true},
            {Ser2net::Kind::RawTcp, rawDevice.path(), 0, true},
        });
        ASSERT_TRUE(server->start()) << "ser2net did not start on ::1";
    }
    void TearDown() override {
        SerialFixture::TearDown();
        server.reset();
    }

    PtyPair rfcDevice, rawDevice;
    std::unique_ptr<Ser2net> server;
};

}  // namespace

TEST_F(NetworkPortIpv6Test, BytesGoBothWaysToAnAddressInBrackets) {
    const struct {
        size_t entry;
        PtyPair* device;
    } cases[] = {{0, &rfcDevice}, {1, &rawDevice}};
    for (const auto& c : cases) {
        const std::string url = server->url(c.entry);
        SCOPED_TRACE(url);
        ASSERT_NE(url.find("://[::1]:"), std::string::npos);
        delegate->received.clear();
        auto port = TamSerialPort::serialPortWithPath(url);
        ASSERT_TRUE(port);
        port->setDelegate(delegate);
        openAndWait(port);
        const std::vector<uint8_t> all = allByteValues();
        ASSERT_EQ(port->queueData(all), TamQueueResult::Queued);
        EXPECT_EQ(c.device->read(all.size()), all);
        c.device->write(all);
        EXPECT_TRUE(pumpUntil([&] { return delegate->received.size() >= all.size(); }));
        EXPECT_EQ(delegate->received, all);
        closeAndWait(port);
    }
    EXPECT_TRUE(delegate->errors.empty());
}

namespace {

// A listening socket whose accept queue is full: the kernel drops further
// connection requests, so a connect to it neither succeeds nor fails.
class FullListener {
public:
    FullListener() {
        if (!listener_.listening) ADD_FAILURE() << "no listening socket";
        const sockaddr_in& a = listener_.address;
        // The first filler fills the queue; the second, in case the first was
        // not counted yet, hangs or fills it.
        for (bool wait : {true, false}) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), 0);
            const int r = ::connect(filler, reinterpret_cast<const sockaddr*>(&a), sizeof a);
            if (wait && r != 0) ADD_FAILURE() << "the first filler did not connect";
            fillers_.push_back(filler);
        }
    }
    ~FullListener() {
        for (int f : fillers_) ::close(f);
    }
    std::string url() const { return listener_.url(); }

private:
    // Backlog 0 still queues one connection; nobody accepts it.
    LoopbackListener listener_{0};
    std::vector<int> fillers_;
};

}  // namespace

TEST_F(NetworkPortTest, AConnectThatNeverCompletesEndsAfterFiveSecondsWithoutHoldingTheMainThread) {
    FullListener hanging;
    auto port = portAt(hanging.url());
    const auto start = std::chrono::steady_clock::now();
    port->open();
    // The main thread goes on serving while the connect waits.
    int served = 0;
    std::thread([&] { zel::runOnMain([&] { ++served; }); }).join();
    EXPECT_TRUE(pumpUntil([&] { return served == 1; }, std::chrono::seconds(1)));
    EXPECT_TRUE(pumpUntil([&] { return delegate->errorCount(ETIMEDOUT) == 1; }, std::chrono::seconds(30)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, zel::net::kConnectTimeout);
    EXPECT_FALSE(port->isOpen());
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_EQ(delegate->errors[0].localizedDescription,
              port->path() + " antwortet nicht (keine Verbindung nach 5 Sekunden)");
    EXPECT_TRUE(log.contains("TamSerialPort: connecting to " + port->path() + " failed: Connection timed out"));
    EXPECT_EQ(delegate->count("opened"), 0);
}

namespace {

// A server that follows a script of its own once a client connects and
// never reads: the script writes to the connection until it returns or a
// write fails (the connection is shut down when the server goes).
class ScriptedServer {
public:
    explicit ScriptedServer(std::function<void(int)> script) {
        if (!listener_.listening) ADD_FAILURE() << "no listening socket";
        thread_ = std::thread([this, script = std::move(script)] {
            const int c = ::accept(listener_.fd, nullptr, nullptr);
            if (c < 0) return;
            connection_.store(c);
            script(c);
        });
    }
    ~ScriptedServer() {
        ::shutdown(listener_.fd, SHUT_RDWR);
        const int c = connection_.load();
        if (c >= 0) ::shutdown(c, SHUT_RDWR);
        thread_.join();
        if (c >= 0) ::close(c);
    }
    std::string url() const { return listener_.url(); }

private:
    LoopbackListener listener_{1};
    std::atomic<int> connection_{-1};
    std::thread thread_;
};

// False once the client is gone.
bool sendAll(int c, const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::send(c, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// Servers that misbehave on purpose; no ser2net needed.
class HostileServerTest : public SerialFixture {
protected:
    TamSerialPortPtr portAt(const std::string& url) {
        auto port = TamSerialPort::serialPortWithPath(url);
        if (port) port->setDelegate(delegate);
        return port;
    }
};

}  // namespace

TEST_F(HostileServerTest, AServerThatNegotiatesWithoutEndAndNeverReadsIsCutOffWithBoundedMemory) {
    ScriptedServer server([](int c) {
        // IAC DO for every option in turn, for ever.
        std::vector<uint8_t> round;
        for (int option = 0; option < 256; ++option) round.insert(round.end(), {255, 253, uint8_t(option)});
        while (sendAll(c, round)) {}
    });
    auto port = portAt(server.url());
    // The flood may end the connection before an open port could be seen.
    port->open();
    size_t most = 0;
    const bool ended = pumpUntil([&] {
        most = std::max(most, port->networkWireBytes());
        return delegate->errorCount(zel::net::kEndlessNegotiation) > 0 || most > zel::net::kWireCapacity;
    });
    EXPECT_TRUE(ended) << "still open, " << most << " bytes on the wire at most";
    EXPECT_LE(most, zel::net::kWireCapacity);
    EXPECT_TRUE(pumpUntil([&] { return delegate->count("closed") == 1; }));
    EXPECT_EQ(delegate->count("opened"), 1);
    ASSERT_EQ(delegate->errorCount(zel::net::kEndlessNegotiation), 1);
    const std::string text = zel::net::EndlessNegotiationText(port->path());
    EXPECT_NE(text.find("getrennt"), std::string::npos) << text;
    const auto& error = *std::find_if(delegate->errors.begin(), delegate->errors.end(),
                                      [](const TamSerialError& e) { return e.code == zel::net::kEndlessNegotiation; });
    EXPECT_EQ(error.localizedDescription, text);
    EXPECT_EQ(OpenPortErrorText(zel::net::kEndlessNegotiation, port->path()), text);
    EXPECT_EQ(delegate->count("removed"), 0);
}

TEST_F(HostileServerTest, OddAnswersWithoutEndLogEachKindOnceASecondWithACount) {
    ScriptedServer server([](int c) {
        // IAC SB COM-PORT-OPTION answer… IAC SE: a speed flipping between 0
        // and 2^32-1 (its IACs doubled), and a speed answer too short. An
        // IAC NOP keeps the reads from all ending at the same answer.
        const std::vector<uint8_t> slowest = {255, 250, 44, 101, 0, 0, 0, 0, 255, 240};
        const std::vector<uint8_t> fastest = {255, 250, 44, 101, 255, 255, 255, 255, 255, 255, 255, 255, 255, 240};
        const std::vector<uint8_t> malformed = {255, 250, 44, 101, 0, 0, 255, 240};
        const std::vector<uint8_t> nop = {255, 241};
        std::vector<uint8_t> flood = {255, 253, 44};  // IAC DO COM-PORT-OPTION
        for (int i = 0; i < 100'000; ++i)
            for (const auto* answer : {&slowest, &fastest, &malformed, &nop})
                flood.insert(flood.end(), answer->begin(), answer->end());
        flood.insert(flood.end(), {'e', 'n', 'd'});
        sendAll(c, flood);
    });
    auto port = portAt(server.url());
    const auto start = std::chrono::steady_clock::now();
    openAndWait(port);
    EXPECT_TRUE(pumpUntil([&] { return delegate->received.size() >= 3; }, std::chrono::seconds(60)));
    EXPECT_EQ(delegate->received, std::vector<uint8_t>({'e', 'n', 'd'}));
    closeAndWait(port);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The first line at once, then at most one a second, and what was still
    // counted when the connection closed.
    const size_t most = 2 + static_cast<size_t>(std::chrono::ceil<std::chrono::seconds>(elapsed).count());
    for (const std::string kind : {" runs at ", " sent a malformed COM port answer; ignored"}) {
        SCOPED_TRACE(kind);
        const std::string prefix = "RFC 2217: " + port->path() + kind;
        std::vector<std::string> lines;
        for (const std::string& line : log.lines())
            if (line.starts_with(prefix)) lines.push_back(line);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_LE(lines.size(), most) << lines.size() << " lines in " << most - 2 << " s";
        EXPECT_TRUE(std::any_of(lines.begin() + 1, lines.end(), [](const std::string& l) {
            return l.ends_with(" more in the last second)");
        })) << lines.back();
    }
}
