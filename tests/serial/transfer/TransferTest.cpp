// SPDX-License-Identifier: GPL-3.0-or-later
// Transfers with lrzsz itself on the far end of a pseudo-terminal.
#include "TransferFixture.h"
#include "ZmodemSender.h"

#include "serial/transfer/TransferFigures.h"

#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "serial/controller/SerialReceiveBuffer.h"

#include <signal.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

using zel::serial::AutoReceiveFolder;
using zel::serial::SetAutoReceiveFolder;
using zel::serial::StartTransfer;

using namespace std::chrono_literals;

namespace {

constexpr size_t kMiB = 1024 * 1024;

// Every far program runs as a user's shell runs it, but XMODEM's and
// YMODEM's receivers: on a pseudo-terminal they lose their last answer (see
// FarPeer::Seat), and the sender here waits for it past the tests' limits.
struct FarCommands {
    TransferProtocol Protocol;
    std::vector<std::string> Receive;  // the far end receiving; XMODEM gets a name appended
    std::vector<std::string> Send;     // the far end sending; the files are appended
    FarPeer::Seat ReceiveSeat = FarPeer::Seat::Socket;
};

const FarCommands kFar[] = {
    {TransferProtocol::XmodemChecksum, {"rx", "-b"}, {"sx", "-b"}},
    {TransferProtocol::XmodemCrc, {"rx", "-c", "-b"}, {"sx", "-b"}},
    {TransferProtocol::Xmodem1K, {"rx", "-c", "-b"}, {"sx", "-k", "-b"}},
    {TransferProtocol::Ymodem, {"rb", "-b"}, {"sb", "-k", "-b"}},
    {TransferProtocol::Zmodem, {"rz", "-b"}, {"sz", "-b"}, FarPeer::Seat::Terminal},
};

const FarCommands& farFor(TransferProtocol protocol) {
    for (const FarCommands& far : kFar)
        if (far.Protocol == protocol) return far;
    return kFar[0];
}

std::vector<std::string> with(std::vector<std::string> command, const std::vector<std::string>& more) {
    command.insert(command.end(), more.begin(), more.end());
    return command;
}

std::string testName(TransferProtocol protocol) {
    std::string name(TransferProtocolInfoOf(protocol).Key);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

std::string terminalText() {
    const std::vector<uint8_t> bytes = SerialReceiveBuffer.contents();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string wiringName(Wiring wiring) { return wiring == Wiring::Local ? "local" : "network"; }

using ProtocolAndWiring = std::tuple<TransferProtocol, Wiring>;

std::string caseName(const ::testing::TestParamInfo<ProtocolAndWiring>& info) {
    return testName(std::get<0>(info.param)) + "_" + wiringName(std::get<1>(info.param));
}

class EveryProtocol : public TransferFixture, public ::testing::WithParamInterface<ProtocolAndWiring> {};

TEST_P(EveryProtocol, SendsAndReceivesAMebibyteUnchanged) {
    const auto [protocol, wiring] = GetParam();
    const FarCommands& commands = farFor(protocol);
    const bool names = TransferProtocolInfoOf(protocol).CarriesNames;
    connect(wiring);
    if (IsSkipped()) return;

    const std::string ours = randomFile(folder("ours"), "daten.bin", kMiB, 1);
    const std::string theirs = folder("theirs");
    far.run(names ? commands.Receive : with(commands.Receive, {"daten.bin"}), theirs, commands.ReceiveSeat);
    ASSERT_TRUE(StartTransfer(port, {protocol, TransferDirection::Send, {ours}, {}, {}}));
    TransferResult sent = awaitResult();
    EXPECT_TRUE(sent.Succeeded) << sent.Message << "\n" << contents(far.errors());
    EXPECT_TRUE(sent.Message.starts_with("Übertragung beendet: daten.bin, 1048576 Bytes in ")) << sent.Message;
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_EQ(contents(theirs + "/daten.bin"), contents(ours));
    // A local device takes the child's output directly; a network port
    // through its send queue.
    EXPECT_EQ(childWroteToTheLine(), wiring == Wiring::Local);

    const std::string source = randomFile(folder("source"), "quelle.bin", kMiB, 2);
    const std::string received = folder("received");
    far.run(with(commands.Send, {source}), theirs);
    ASSERT_TRUE(StartTransfer(port, {protocol, TransferDirection::Receive, {}, received, "empfangen.bin"}));
    TransferResult got = awaitResult();
    EXPECT_TRUE(got.Succeeded) << got.Message;
    EXPECT_EQ(awaitFar(), 0);
    const std::string name = names ? "quelle.bin" : "empfangen.bin";
    EXPECT_EQ(got.Files, std::vector<std::string>{name});
    EXPECT_EQ(contents(received + "/" + name), contents(source));
    // Nothing of lrzsz's private folder stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(received), {}), 1);
    EXPECT_FALSE(observer->progress_.empty());
}

INSTANTIATE_TEST_SUITE_P(Lrzsz, EveryProtocol,
                         ::testing::Combine(::testing::Values(TransferProtocol::XmodemChecksum,
                                                              TransferProtocol::XmodemCrc, TransferProtocol::Xmodem1K,
                                                              TransferProtocol::Ymodem, TransferProtocol::Zmodem),
                                            ::testing::Values(Wiring::Local)),
                         caseName);
// Through ser2net every XMODEM block waits a network round trip for its
// answer: a mebibyte takes minutes, so the network port is shown by ZMODEM.
INSTANTIATE_TEST_SUITE_P(Ser2net, EveryProtocol,
                         ::testing::Combine(::testing::Values(TransferProtocol::Zmodem),
                                            ::testing::Values(Wiring::Network)),
                         caseName);

class Batch : public TransferFixture, public ::testing::WithParamInterface<ProtocolAndWiring> {};

TEST_P(Batch, ThreeFilesEachWayAndNoneReplaced) {
    const auto [protocol, wiring] = GetParam();
    const FarCommands& commands = farFor(protocol);
    connect(wiring);
    if (IsSkipped()) return;
    const std::string ours = folder("ours");
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(randomFile(ours, "teil" + std::to_string(i) + ".bin", 50'000 + i, 10 + i));
    const std::string theirs = folder("theirs");
    far.run(commands.Receive, theirs, commands.ReceiveSeat);
    ASSERT_TRUE(StartTransfer(port, {protocol, TransferDirection::Send, files, {}, {}}));
    TransferResult sent = awaitResult();
    EXPECT_TRUE(sent.Succeeded) << sent.Message;
    EXPECT_EQ(awaitFar(), 0);
    for (const std::string& file : files)
        EXPECT_EQ(contents(theirs + "/" + std::filesystem::path(file).filename().string()), contents(file));

    // A file of the same name waits in the folder already: it stays, and
    // the one received goes beside it.
    const std::string received = folder("received");
    randomFile(received, "teil1.bin", 10, 99);
    const std::string before = contents(received + "/teil1.bin");
    far.run(with(commands.Send, files), theirs);
    ASSERT_TRUE(StartTransfer(port, {protocol, TransferDirection::Receive, {}, received, {}}));
    TransferResult got = awaitResult();
    EXPECT_TRUE(got.Succeeded) << got.Message;
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_EQ(got.Files, (std::vector<std::string>{"teil0.bin", "teil1 (1).bin", "teil2.bin"}));
    EXPECT_EQ(contents(received + "/teil1.bin"), before);
    EXPECT_EQ(contents(received + "/teil1 (1).bin"), contents(files[1]));
    EXPECT_EQ(contents(received + "/teil2.bin"), contents(files[2]));
}

INSTANTIATE_TEST_SUITE_P(Lrzsz, Batch,
                         ::testing::Combine(::testing::Values(TransferProtocol::Ymodem, TransferProtocol::Zmodem),
                                            ::testing::Values(Wiring::Local, Wiring::Network)),
                         caseName);

// ZMODEM's sender runs quietly (its report of every KiB would slow it): its
// progress is what it wrote to the line. The far receiver is held mid-way,
// so that the line fills and the sender waits with part of the file sent.
TEST_F(TransferFixture, AQuietZmodemSendersProgressIsWhatItWrote) {
    connect();
    constexpr size_t kSize = 32 * kMiB;
    constexpr uintmax_t kSome = 64 * 1024;
    const std::string ours = randomFile(folder("ours"), "lang.bin", kSize, 21);
    const std::string theirs = folder("theirs");
    far.run(farFor(TransferProtocol::Zmodem).Receive, theirs);
    ASSERT_TRUE(StartTransfer(port, {TransferProtocol::Zmodem, TransferDirection::Send, {ours}, {}, {}}));
    const std::string arriving = theirs + "/lang.bin";
    ASSERT_TRUE(pumpFor(
        [&] {
            std::error_code error;
            return std::filesystem::file_size(arriving, error) >= kSome && !error;
        },
        30s));
    far.signal(SIGSTOP);
    const bool held = pumpFor(
        [&] {
            return !observer->progress_.empty() && observer->progress_.back().Bytes >= kSome &&
                   observer->progress_.back().Bytes < kSize;
        },
        10s);
    far.signal(SIGCONT);
    EXPECT_TRUE(held) << (observer->progress_.empty() ? 0 : observer->progress_.back().Bytes);
    EXPECT_EQ(observer->progress_.back().Total, kSize);
    const TransferResult sent = awaitResult();
    EXPECT_TRUE(sent.Succeeded) << sent.Message;
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_EQ(contents(arriving), contents(ours));
}

// The far end's sz ends before the line took its last bytes: it flushes
// its terminal, its "OO" is lost, and our rz would wait ten seconds for it,
// three times over. It ends with the session instead, and the line is the
// terminal's again at once.
TEST_F(TransferFixture, AFarZmodemSenderStartsAReceiveUnlessTheSettingIsOff) {
    connect();
    const std::string file = randomFile(folder("theirs"), "auto.bin", 200'000, 3);
    far.write("vorher\r\n");
    far.run({"sz", "-vv", "-b", file}, folder("theirs"));
    TransferResult got = awaitResult(20s);
    EXPECT_TRUE(got.Succeeded) << got.Message;
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_EQ(contents(AutoReceiveFolder() + "/auto.bin"), contents(file));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AutoReceiveFolder()), {}), 1);
    ASSERT_EQ(observer->started.size(), 1u);
    EXPECT_EQ(observer->started[0].Protocol, TransferProtocol::Zmodem);
    EXPECT_NE(terminalText().find("vorher"), std::string::npos);
    far.write("nachher\r\n");
    EXPECT_TRUE(pumpFor([] { return terminalText().find("nachher") != std::string::npos; }, 10s));
    // The session's own "OO" never shows.
    EXPECT_EQ(terminalText().find("OO"), std::string::npos);

    port->setZmodemAutoReceive(false);
    far.run({"sz", "-b", file}, folder("theirs"));
    const bool shown = pumpFor([&] { return terminalText().find("B00") != std::string::npos; }, 10s);
    EXPECT_TRUE(shown);
    if (!shown) {
        std::string t = terminalText().substr(0, 300);
        for (char& c : t)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '.';
        ADD_FAILURE() << t << "\n" << contents(far.errors());
    }
    EXPECT_FALSE(zel::serial::TransferRunning());
    EXPECT_EQ(observer->started.size(), 1u);
    far.signal(SIGKILL);
}

// A far end's sender is asked about first. "Nein" cancels it as a cancel of
// ours does, and the line is the terminal's; "Immer für diesen Anschluss"
// keeps the answer for the port.
TEST_F(TransferFixture, AFarZmodemSenderIsAskedAbout) {
    connect();
    desktop->questionAnswer.reset();
    const std::string theirs = folder("theirs");
    const std::string file = randomFile(theirs, "frage.bin", 20'000, 70);
    far.run({"sz", "-b", file}, theirs);
    ASSERT_TRUE(pumpFor([&] { return desktop->questions().size() == 1; }, 10s));
    const zel::Question question = desktop->questions()[0];
    EXPECT_EQ(question.Text, "Gegenstelle möchte Dateien senden (ZMODEM). Annehmen?");
    EXPECT_EQ(question.Check, "Immer für diesen Anschluss");
    EXPECT_FALSE(zel::serial::TransferRunning());
    ASSERT_TRUE(desktop->answerQuestion({false, false}));
    const int status = awaitFar(20s);
    EXPECT_NE(status, -1);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << contents(far.errors());
    EXPECT_TRUE(observer->started.empty());
    far.write("danach\r\n");
    EXPECT_TRUE(pumpFor([] { return terminalText().find("danach") != std::string::npos; }, 10s));
    EXPECT_EQ(terminalText().find("B00"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(AutoReceiveFolder()));

    // Yes, always: asked once more, then never again for this port.
    for (int run = 0; run < 2; ++run) {
        far.run({"sz", "-b", file}, theirs);
        if (run == 0) {
            ASSERT_TRUE(pumpFor([&] { return desktop->questions().size() == 2; }, 10s));
            ASSERT_TRUE(desktop->answerQuestion({true, true}));
        }
        const TransferResult got = awaitResult(20s);
        EXPECT_TRUE(got.Succeeded) << got.Message;
        EXPECT_EQ(awaitFar(), 0);
    }
    EXPECT_EQ(desktop->questions().size(), 2u);
    EXPECT_TRUE(port->zmodemWithoutAsking());
    EXPECT_EQ(contents(AutoReceiveFolder() + "/frage (1).bin"), contents(file));
}

// A receive stops, cleanly for both sides, before the disk would keep less
// than it must keep free: a far end (of the test's own) says it sends a
// pebibyte and sends until it is stopped.
TEST_F(TransferFixture, AReceiveStopsBeforeTheDiskIsFull) {
    connect();
    std::atomic<bool> sent{false};
    std::thread sender([&] { sent = SendWithZmodem(far.descriptor(), {{"voll.bin", "", uint64_t{1} << 50}}, 30s); });
    const TransferResult got = awaitResult(30s);
    sender.join();
    EXPECT_FALSE(got.Succeeded);
    EXPECT_EQ(got.Message, "Übertragung abgebrochen: Auf dem Datenträger blieben weniger als 64 MiB frei.");
    EXPECT_TRUE(std::filesystem::is_empty(AutoReceiveFolder()));
    // The sender saw the cancel sequence.
    EXPECT_TRUE(sent);
}

// After a cancel, either side's, the line carries text both ways again.
class Cancel : public TransferFixture, public ::testing::WithParamInterface<Wiring> {
protected:
    // Ours first: once the far end read it, a network port's server has the
    // device open too, and the far end's text has a way back.
    void expectPlainTextBothWays() {
        bool sent = false;
        runOnProgramThread([&] { sent = s_SerialSendString("auch hier"); });
        EXPECT_TRUE(sent);
        EXPECT_NE(far.readUntil("auch hier", 10s).find("auch hier"), std::string::npos);
        far.write("wieder da\r\n");
        EXPECT_TRUE(pumpFor([] { return terminalText().find("wieder da") != std::string::npos; }, 10s));
    }
    // A transfer slow enough on a pseudo-terminal to be caught mid-way:
    // XMODEM waits for every 128-byte block's answer.
    static constexpr size_t kSlowSize = 16 * kMiB;

    // Such a transfer from us to the far end's rx, until it has moved bytes.
    void startSlowSend(unsigned seed) {
        const std::string file = randomFile(folder("ours"), "gross.bin", kSlowSize, seed);
        far.run({"rx", "-b", "gross.bin"}, folder("theirs"));
        ASSERT_TRUE(StartTransfer(port, {TransferProtocol::XmodemChecksum, TransferDirection::Send, {file}, {}, {}}));
        ASSERT_TRUE(pumpFor([&] { return !observer->progress_.empty() && observer->progress_.back().Bytes > 0; }, 30s));
    }
};

TEST_P(Cancel, FromOurSideStopsTheChildAndTellsTheFarEnd) {
    connect(GetParam());
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(startSlowSend(4));
    // The line is the transfer's: typed keys are refused.
    bool typed = true;
    runOnProgramThread([&] { typed = s_SerialSendString("x"); });
    EXPECT_FALSE(typed);
    zel::serial::CancelTransfer();
    TransferResult result = awaitResult(10s);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_TRUE(result.CancelledHere);
    EXPECT_EQ(result.Message, "Übertragung abgebrochen.");
    // The far receiver saw the cancel sequence and gave up.
    const int status = awaitFar(30s);
    EXPECT_NE(status, -1);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    expectPlainTextBothWays();
}

TEST_P(Cancel, FromTheFarSideEndsWithItsMessage) {
    connect(GetParam());
    if (IsSkipped()) return;
    const std::string file = randomFile(folder("theirs"), "gross.bin", kSlowSize, 5);
    far.run({"sx", "-b", file}, folder("theirs"));
    ASSERT_TRUE(StartTransfer(
        port, {TransferProtocol::XmodemCrc, TransferDirection::Receive, {}, folder("received"), "gross.bin"}));
    ASSERT_TRUE(pumpFor([&] { return !observer->progress_.empty() && observer->progress_.back().Bytes > 0; }, 30s));
    // The far machine's user gives up: the program ends, and the cancel
    // sequence follows, as lrzsz and a user pressing Ctrl-X send it.
    far.signal(SIGKILL);
    awaitFar(10s);
    // A sequence that lands inside a block still on its way (a network port
    // buffers) is taken as the block's data: the user presses again.
    const size_t before = observer->results.size();
    for (int press = 0; press < 10 && observer->results.size() == before; ++press) {
        far.write(std::string(8, '\x18') + std::string(8, '\b'));
        pumpFor([&] { return observer->results.size() > before; }, 3s);
    }
    ASSERT_GT(observer->results.size(), before) << "the transfer did not end";
    const TransferResult result = observer->results.back();
    EXPECT_FALSE(result.Succeeded);
    EXPECT_FALSE(result.CancelledHere);
    EXPECT_EQ(result.Failure, TransferFailure::CancelledByFarEnd) << result.Message;
    EXPECT_EQ(result.Message, "Übertragung fehlgeschlagen: von der Gegenseite abgebrochen.");
    EXPECT_TRUE(std::filesystem::is_empty(folder("received")));
    expectPlainTextBothWays();
}

// Closing the port mid-way: the child, which writes to the device on a
// descriptor of its own, is stopped; the close completes as always, and the
// port opened again carries text both ways.
TEST_P(Cancel, ClosingThePortEndsTheTransfer) {
    connect(GetParam());
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(startSlowSend(9));
    controller->openOrClosePort();
    TransferResult result = awaitResult(10s);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_FALSE(result.CancelledHere);
    EXPECT_EQ(result.Message, "Übertragung fehlgeschlagen: Die Verbindung ist getrennt.");
    EXPECT_TRUE(pumpFor([] { return !SerialConnection.connected(); }, 10s));
    // The far receiver gives up on its own; the line is plain again.
    far.signal(SIGKILL);
    awaitFar(10s);
    controller->openOrClosePort();
    ASSERT_TRUE(pumpFor([] { return SerialConnection.connected(); }, 10s));
    expectPlainTextBothWays();
}

INSTANTIATE_TEST_SUITE_P(Lrzsz, Cancel, ::testing::Values(Wiring::Local, Wiring::Network),
                         [](const auto& info) { return wiringName(info.param); });

TEST_F(TransferFixture, ASilentFarEndEndsWithATimeout) {
    connect();
    const std::string file = randomFile(folder("ours"), "a.bin", 1000, 6);
    // lrzsz's own timeouts: sz gives up after three ten-second waits.
    ASSERT_TRUE(StartTransfer(port, {TransferProtocol::Zmodem, TransferDirection::Send, {file}, {}, {}}));
    TransferResult zmodem = awaitResult(60s);
    EXPECT_EQ(zmodem.Failure, TransferFailure::Timeout) << zmodem.Message;
    EXPECT_EQ(zmodem.Message, "Übertragung fehlgeschlagen: Zeitüberschreitung, die Gegenseite antwortet nicht.");
    // XMODEM's receiver would ask for much longer: the silence limit ends it.
    TransferRequest request{TransferProtocol::XmodemCrc, TransferDirection::Receive, {}, folder("received"), "x.bin"};
    request.SilenceLimit = 2s;
    ASSERT_TRUE(StartTransfer(port, request));
    TransferResult xmodem = awaitResult(30s);
    EXPECT_EQ(xmodem.Failure, TransferFailure::Timeout);
    EXPECT_EQ(xmodem.Message, zmodem.Message);
}

TEST_F(TransferFixture, ReceivedNamesWithAFolderAreRefused) {
    connect();
    const std::string theirs = folder("theirs");
    std::filesystem::create_directories(theirs + "/unter");
    randomFile(theirs + "/unter", "x.bin", 1000, 7);
    // -f sends the path as given.
    far.run({"sz", "-f", "-b", "unter/x.bin"}, theirs);
    const std::string received = folder("received");
    ASSERT_TRUE(StartTransfer(port, {TransferProtocol::Zmodem, TransferDirection::Receive, {}, received, {}}));
    TransferResult result = awaitResult();
    far.signal(SIGKILL);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_NE(result.Message.find("unter/x.bin"), std::string::npos) << result.Message;
    EXPECT_TRUE(std::filesystem::is_empty(received));
}

TEST_F(TransferFixture, MissingLrzszNamesThePackage) {
    connect();
    const std::string file = randomFile(folder("ours"), "a.bin", 10, 8);
    const std::string saved = std::getenv("PATH");
    ::setenv("PATH", folder("empty").c_str(), 1);
    ASSERT_TRUE(StartTransfer(port, {TransferProtocol::Zmodem, TransferDirection::Send, {file}, {}, {}}));
    TransferResult result = awaitResult(10s);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_EQ(result.Message,
              "Dateiübertragung nicht möglich: Das Programm „sz“ fehlt. Bitte das Paket „lrzsz“ installieren.");
}

// A received name keeps no control character, no byte that is not UTF-8 and
// no leading "-": "ls | cat" in the folder later shows nothing the far end
// chose, and no command takes a name for an option. The result says so.
TEST_F(TransferFixture, ReceivedNamesAreMadeSafe) {
    connect();
    const struct {
        std::string sent, stored;
    } names[] = {
        {"esc\x1b]0;PWNED\a\x1b[31mred", "esc_]0;PWNED__[31mred"},
        {"nl\nname", "nl_name"},
        {"cr\rReceiving: spoof", "cr_Receiving: spoof"},
        {"tab\tname", "tab_name"},
        {"bad\xff\xfe", "bad__"},
        {"c1\xc2\x9b"
         "31m",
         "c1_31m"},
        {"-rf", "_-rf"},
        {"Grüße.txt", "Grüße.txt"},
    };
    const std::string theirs = folder("theirs");
    std::vector<std::string> command{"sz", "-b"};
    for (size_t i = 0; i < std::size(names); ++i) command.push_back(randomFile(theirs, names[i].sent, 100 + i, 30 + i));
    far.run(command, theirs);
    const TransferResult got = awaitResult(20s);
    EXPECT_TRUE(got.Succeeded) << got.Message;
    EXPECT_EQ(awaitFar(), 0);
    const std::string received = AutoReceiveFolder();
    std::vector<std::string> renamed;
    for (const auto& name : names) {
        EXPECT_EQ(contents(received + "/" + name.stored), contents(theirs + "/" + name.sent)) << name.stored;
        if (name.stored != name.sent) renamed.push_back(name.stored);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(received), {}), std::ssize(names));
    std::sort(renamed.begin(), renamed.end());
    EXPECT_EQ(got.Renamed, renamed);
    EXPECT_NE(got.Message.find(". Geänderte Namen: " + renamed[0] + ", "), std::string::npos) << got.Message;
    EXPECT_NE(got.Message.find("(Steuerzeichen und ungültige Zeichen durch „_“ ersetzt, „-“ am Anfang durch „_-“)"),
              std::string::npos)
        << got.Message;
    for (char c : got.Message) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << got.Message;
}

// Every file lrzsz leaves out is told, with why; none of it is a success.
// "." and ".." and a name longer than a file system takes come from a
// sender of the test's own: lrzsz's sz sends none of them.
TEST_F(TransferFixture, FilesLeftOutAreToldEachWithWhy) {
    connect();
    const std::string longName(300, 'a');
    struct Case {
        std::vector<ZmodemSenderFile> files;
        std::vector<std::string> stored;
        std::string message;
    };
    const Case cases[] = {
        {{{".", "x"}, {"..", "y"}, {longName, "z"}},
         {},
         "Übertragung fehlgeschlagen: Nicht empfangen: „.“ (kein zulässiger Dateiname), „..“ (kein zulässiger "
         "Dateiname), „" +
             std::string(60, 'a') + "…“ (der Name ist zu lang)."},
        {{{"gut.txt", "gut"}, {"", "leer"}, {"unter/x", "x"}, {"gut.txt", "noch einmal"}},
         {"gut.txt"},
         "Übertragung unvollständig: gut.txt, 3 Bytes in "},
    };
    const std::string base = AutoReceiveFolder();
    for (const Case& c : cases) {
        const std::string received = base + "/" + std::to_string(&c - cases);
        SetAutoReceiveFolder(received);
        std::thread sender([&] { SendWithZmodem(far.descriptor(), c.files, 20s); });
        const TransferResult got = awaitResult(30s);
        sender.join();
        EXPECT_FALSE(got.Succeeded) << got.Message;
        EXPECT_TRUE(got.Message.starts_with(c.message)) << got.Message;
        EXPECT_EQ(got.Files, c.stored);
        EXPECT_EQ(got.Skipped.size(), c.files.size() - c.stored.size()) << got.Message;
        std::vector<std::string> there;
        for (const auto& entry : std::filesystem::directory_iterator(received))
            there.push_back(entry.path().filename().string());
        EXPECT_EQ(there, c.stored);
    }
    const TransferResult& mixed = observer->results.back();
    EXPECT_NE(mixed.Message.find(", gespeichert in „" + base +
                                 "/1“. Nicht empfangen: „“ (kein "
                                 "zulässiger Dateiname), „unter/x“ (kein zulässiger Dateiname), „gut.txt“ (der Name "
                                 "kam in dieser Sendung schon vor)."),
              std::string::npos)
        << mixed.Message;

    // lrzsz's own sender, two files of one name from two folders.
    const std::string one = randomFile(folder("eins"), "doppelt.bin", 1000, 40);
    const std::string two = randomFile(folder("zwei"), "doppelt.bin", 2000, 41);
    SetAutoReceiveFolder(folder("doppelt"));
    far.run({"sz", "-b", one, two}, folder("theirs"));
    const TransferResult got = awaitResult(20s);
    EXPECT_FALSE(got.Succeeded);
    EXPECT_EQ(got.Files, std::vector<std::string>{"doppelt.bin"});
    EXPECT_NE(got.Message.find("Nicht empfangen: „doppelt.bin“ (der Name kam in dieser Sendung schon vor)."),
              std::string::npos)
        << got.Message;
    awaitFar();
}

// Without the folder to receive into (a fresh account has no ~/Downloads)
// it is made; when it cannot be, the files go to the home folder. The
// result names the folder either way.
TEST_F(TransferFixture, AMissingFolderIsMadeOrTheHomeFolderTakesTheFiles) {
    connect();
    const std::string file = randomFile(folder("theirs"), "neu.bin", 5000, 50);
    const std::string blocker = randomFile(root, "eine-datei", 1, 51);
    const std::string home = folder("home");
    const char* savedHome = std::getenv("HOME");
    const std::string saved = savedHome ? savedHome : "";
    ::setenv("HOME", home.c_str(), 1);
    const struct {
        std::string asked, used;
    } cases[] = {
        {root + "/frisch/Downloads", root + "/frisch/Downloads"},
        {blocker + "/Downloads", home},
    };
    for (const auto& c : cases) {
        SetAutoReceiveFolder(c.asked);
        far.run({"sz", "-b", file}, folder("theirs"));
        const TransferResult got = awaitResult(20s);
        EXPECT_TRUE(got.Succeeded) << got.Message;
        EXPECT_EQ(got.Folder, c.used);
        EXPECT_TRUE(got.Message.ends_with(", gespeichert in „" + c.used + "“")) << got.Message;
        EXPECT_EQ(contents(c.used + "/neu.bin"), contents(file));
        awaitFar();
    }
    ::setenv("HOME", saved.c_str(), 1);
}

// Sending, a file the far end's receiver declines (it has one of that name)
// is told as well, and the rest still goes.
TEST_F(TransferFixture, AFileTheFarEndDeclinesIsToldToo) {
    connect();
    const std::string there = randomFile(folder("ours"), "da.bin", 1000, 60);
    const std::string fresh = randomFile(folder("ours"), "neu.bin", 1000, 61);
    randomFile(folder("theirs"), "da.bin", 10, 62);
    far.run({"rz", "-b"}, folder("theirs"));
    ASSERT_TRUE(StartTransfer(port, {TransferProtocol::Zmodem, TransferDirection::Send, {there, fresh}, {}, {}}));
    const TransferResult sent = awaitResult(20s);
    EXPECT_FALSE(sent.Succeeded);
    EXPECT_EQ(sent.Files, std::vector<std::string>{"neu.bin"});
    EXPECT_TRUE(sent.Message.starts_with("Übertragung unvollständig: neu.bin, 1000 Bytes in ")) << sent.Message;
    EXPECT_TRUE(sent.Message.ends_with(". Nicht übertragen: „da.bin“ (von der Gegenseite abgelehnt).")) << sent.Message;
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_EQ(contents(folder("theirs") + "/neu.bin"), contents(fresh));
}

namespace {
// The figure of a speed text ("Geschwindigkeit: 1,5 MiB/s") in bytes per second.
double speedOf(const std::string& text) {
    const std::string prefix = "Geschwindigkeit: ";
    if (!text.starts_with(prefix)) return 0;
    std::string number = text.substr(prefix.size());
    std::replace(number.begin(), number.end(), ',', '.');
    size_t end = 0;
    const double value = std::stod(number, &end);
    const std::string unit = number.substr(end);
    return value * (unit == " MiB/s" ? 1024.0 * 1024.0 : unit == " KiB/s" ? 1024.0 : 1.0);
}
}  // namespace

// The progress dialog's last figures come from the result: a fast transfer
// may end before its first progress names the file or counts a byte. Its
// speed is the bytes over the time that both the dialog and the result line
// show.
TEST_F(TransferFixture, TheDialogsLastFiguresAreTheTransfers) {
    connect();
    std::vector<std::pair<std::string, TransferResult>> ends;
    for (size_t size : {200'000, 5'000'000}) {
        const std::string name = "empfangen-" + std::to_string(size) + ".bin";
        far.run({"sz", "-vv", "-b", randomFile(folder("theirs"), name, size, 90)}, folder("theirs"));
        ends.emplace_back(name, awaitResult(20s));
        EXPECT_EQ(awaitFar(), 0);
    }
    far.run({"rz", "-b"}, folder("theirs"));
    const std::string ours = randomFile(folder("ours"), "gesendet.bin", 50'000, 91);
    ASSERT_TRUE(StartTransfer(port, {TransferProtocol::Zmodem, TransferDirection::Send, {ours}, {}, {}}));
    ends.emplace_back("gesendet.bin", awaitResult(20s));
    EXPECT_EQ(awaitFar(), 0);
    for (const auto& [name, result] : ends) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(result.Succeeded) << result.Message;
        const TransferFigures figures = FiguresOf(result);
        EXPECT_EQ(figures.File, "Datei: " + name);
        EXPECT_EQ(figures.Bytes, result.Message);
        EXPECT_EQ(figures.Percent, 100);
        const std::string seconds = TransferSecondsText(result.Seconds);
        EXPECT_EQ(figures.Time, "Zeit: " + seconds + " s");
        EXPECT_NE(result.Message.find(" Bytes in " + seconds + " s"), std::string::npos) << result.Message;
        // Within the rounding of the speed's one place.
        const double bytes = speedOf(figures.Speed) * result.Seconds;
        EXPECT_NEAR(bytes, static_cast<double>(result.Bytes), 0.06 * static_cast<double>(result.Bytes))
            << figures.Speed;
    }
}
