// SPDX-License-Identifier: GPL-3.0-or-later
// Kermit with gkermit at the far end of a pseudo-terminal, run there as a
// user's shell runs it (on a terminal of its own, which it puts in raw mode).
#include "TransferFixture.h"

#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "serial/controller/SerialReceiveBuffer.h"

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using zel::serial::StartTransfer;

using namespace std::chrono_literals;

namespace {

constexpr size_t kMiB = 1024 * 1024;
const std::vector<std::string> kFarReceive = {"gkermit", "-r"};
const std::vector<std::string> kFarSend = {"gkermit", "-i", "-s"};

std::vector<std::string> with(std::vector<std::string> command, const std::vector<std::string>& more) {
    command.insert(command.end(), more.begin(), more.end());
    return command;
}

std::string terminalText() {
    const std::vector<uint8_t> bytes = SerialReceiveBuffer.contents();
    return std::string(bytes.begin(), bytes.end());
}

// Large contents compared without printing them.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
bool sameContents(const std::string& a, const std::string& b) {
    return std::filesystem::exists(a) && readAll(a) == readAll(b);
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TransferRequest sending(std::vector<std::string> files, bool text = false) {
    TransferRequest request{TransferProtocol::Kermit, TransferDirection::Send, std::move(files), {}, {}};
    request.Text = text;
    return request;
}

TransferRequest receiving(const std::string& folder, bool text = false) {
    TransferRequest request{TransferProtocol::Kermit, TransferDirection::Receive, {}, folder, {}};
    request.Text = text;
    return request;
}

}  // namespace

class Kermit : public TransferFixture, public ::testing::WithParamInterface<Wiring> {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        if (!FileTransfer::findProgram("gkermit")) GTEST_SKIP() << "gkermit is not installed";
    }
    // After a transfer, also a cancelled one, the line is plain text again.
    void expectPlainTextBothWays() {
        bool sent = false;
        runOnProgramThread([&] { sent = s_SerialSendString("auch hier"); });
        EXPECT_TRUE(sent);
        EXPECT_NE(far.readUntil("auch hier", 10s).find("auch hier"), std::string::npos);
        far.write("wieder da\r\n");
        EXPECT_TRUE(pumpFor([] { return terminalText().find("wieder da") != std::string::npos; }, 10s));
    }
};

TEST_P(Kermit, AMebibyteEachWayUnchanged) {
    connect(GetParam());
    if (IsSkipped()) return;
    const std::string ours = randomFile(folder("ours"), "Daten.bin", kMiB, 1);
    const std::string theirs = folder("theirs");
    far.run(kFarReceive, theirs);
    ASSERT_TRUE(StartTransfer(port, sending({ours})));
    const TransferResult sent = awaitResult();
    EXPECT_TRUE(sent.Succeeded) << sent.Message << "\n" << contents(far.errors());
    EXPECT_TRUE(sent.Message.starts_with("Übertragung beendet: Daten.bin, 1048576 Bytes in ")) << sent.Message;
    EXPECT_EQ(awaitFar(), 0);
    // The name as it is, not in Kermit's capitals.
    EXPECT_TRUE(sameContents(theirs + "/Daten.bin", ours)) << theirs + "/Daten.bin";
    EXPECT_EQ(childWroteToTheLine(), GetParam() == Wiring::Local);
    // Its progress came from the file it read: the name, and bytes of it.
    ASSERT_FALSE(observer->progress_.empty());
    EXPECT_EQ(observer->progress_.back().File, "Daten.bin");
    EXPECT_EQ(observer->progress_.back().Total, kMiB);

    const std::string source = randomFile(theirs, "quelle.bin", kMiB, 2);
    const std::string received = folder("received");
    observer->progress_.clear();
    far.run(with(kFarSend, {"quelle.bin"}), theirs);
    ASSERT_TRUE(StartTransfer(port, receiving(received)));
    const TransferResult got = awaitResult();
    EXPECT_TRUE(got.Succeeded) << got.Message;
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_EQ(got.Files, std::vector<std::string>{"quelle.bin"});
    EXPECT_TRUE(sameContents(received + "/quelle.bin", source)) << received + "/quelle.bin";
    // Nothing of the private folder stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(received), {}), 1);
    EXPECT_FALSE(observer->progress_.empty());
    expectPlainTextBothWays();
}

INSTANTIATE_TEST_SUITE_P(Gkermit, Kermit, ::testing::Values(Wiring::Local, Wiring::Network),
                         [](const auto& info) { return info.param == Wiring::Local ? "local" : "network"; });

TEST_F(TransferFixture, KermitSendsAndReceivesABatchOfThreeAndReplacesNothing) {
    if (!FileTransfer::findProgram("gkermit")) GTEST_SKIP() << "gkermit is not installed";
    connect();
    const std::string ours = folder("ours");
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(randomFile(ours, "teil" + std::to_string(i) + ".bin", 50'000 + i, 10 + i));
    const std::string theirs = folder("theirs");
    far.run(kFarReceive, theirs);
    ASSERT_TRUE(StartTransfer(port, sending(files)));
    const TransferResult sent = awaitResult();
    EXPECT_TRUE(sent.Succeeded) << sent.Message;
    EXPECT_EQ(sent.Files, (std::vector<std::string>{"teil0.bin", "teil1.bin", "teil2.bin"}));
    EXPECT_EQ(awaitFar(), 0);
    for (const std::string& file : files)
        EXPECT_TRUE(sameContents(theirs + "/" + std::filesystem::path(file).filename().string(), file)) << file;

    const std::string received = folder("received");
    randomFile(received, "teil1.bin", 10, 99);
    const std::string before = contents(received + "/teil1.bin");
    far.run(with(kFarSend, {"teil0.bin", "teil1.bin", "teil2.bin"}), theirs);
    ASSERT_TRUE(StartTransfer(port, receiving(received)));
    const TransferResult got = awaitResult();
    EXPECT_TRUE(got.Succeeded) << got.Message;
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_EQ(got.Files, (std::vector<std::string>{"teil0.bin", "teil1 (1).bin", "teil2.bin"}));
    EXPECT_EQ(contents(received + "/teil1.bin"), before);
    EXPECT_TRUE(sameContents(received + "/teil1 (1).bin", files[1])) << received + "/teil1 (1).bin";
}

// On a line of 7 data bits the eighth bit never arrives: gkermit is told
// the parity and prefixes such bytes, and binary data still comes whole.
TEST_F(TransferFixture, KermitCarriesBinaryDataOverSevenDataBits) {
    if (!FileTransfer::findProgram("gkermit")) GTEST_SKIP() << "gkermit is not installed";
    connect();
    port->setDataBits(7);
    const std::string ours = randomFile(folder("ours"), "sieben.bin", 64 * 1024, 30);
    const std::string theirs = folder("theirs");
    far.run(kFarReceive, theirs);
    ASSERT_TRUE(StartTransfer(port, sending({ours})));
    const TransferResult sent = awaitResult();
    EXPECT_TRUE(sent.Succeeded) << sent.Message;
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_TRUE(sameContents(theirs + "/sieben.bin", ours));

    const std::string received = folder("received");
    randomFile(theirs, "acht.bin", 64 * 1024, 31);
    far.run(with(kFarSend, {"acht.bin"}), theirs);
    ASSERT_TRUE(StartTransfer(port, receiving(received)));
    const TransferResult got = awaitResult();
    EXPECT_TRUE(got.Succeeded) << got.Message;
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_TRUE(sameContents(received + "/acht.bin", theirs + "/acht.bin"));
}

// Text mode takes a line end for what it is on each side: a lone CR goes,
// CR LF becomes LF. Binary (the default, above) leaves every byte.
TEST_F(TransferFixture, KermitTextModeConvertsLineEndsBothWays) {
    if (!FileTransfer::findProgram("gkermit")) GTEST_SKIP() << "gkermit is not installed";
    connect();
    const std::string text = "eins\r\nzwei\rdrei\n";
    const std::string converted = "eins\nzweidrei\n";
    const std::string ours = folder("ours") + "/brief.txt";
    writeFile(ours, text);
    const std::string theirs = folder("theirs");
    far.run(kFarReceive, theirs);
    ASSERT_TRUE(StartTransfer(port, sending({ours}, true)));
    EXPECT_TRUE(awaitResult().Succeeded);
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_EQ(contents(theirs + "/brief.txt"), converted);

    writeFile(theirs + "/antwort.txt", text);
    const std::string received = folder("received");
    far.run({"gkermit", "-T", "-s", "antwort.txt"}, theirs);
    ASSERT_TRUE(StartTransfer(port, receiving(received, true)));
    EXPECT_TRUE(awaitResult().Succeeded);
    EXPECT_EQ(awaitFar(), 0);
    EXPECT_EQ(contents(received + "/antwort.txt"), converted);
}

TEST_P(Kermit, ACancelFromOurSideEndsTheFarKermitToo) {
    connect(GetParam());
    if (IsSkipped()) return;
    const std::string ours = randomFile(folder("ours"), "gross.bin", 32 * kMiB, 3);
    far.run(kFarReceive, folder("theirs"));
    ASSERT_TRUE(StartTransfer(port, sending({ours})));
    ASSERT_TRUE(pumpFor([&] { return !observer->progress_.empty() && observer->progress_.back().Bytes > 0; }, 30s));
    zel::serial::CancelTransfer();
    const TransferResult result = awaitResult(10s);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_TRUE(result.CancelledHere);
    EXPECT_EQ(result.Message, "Übertragung abgebrochen.");
    // Our error packet ended the far receiver, which keeps no part of the file.
    const int status = awaitFar(30s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    expectPlainTextBothWays();
}

// The far receiver cannot make the file (its folder is gone, which stops
// root too) and says so with an error packet: the far end's cancel.
TEST_P(Kermit, ACancelFromTheFarSideEndsWithItsMessage) {
    connect(GetParam());
    if (IsSkipped()) return;
    const std::string ours = randomFile(folder("ours"), "a.bin", 100'000, 4);
    const std::string gone = folder("gone");
    far.run(kFarReceive, gone);
    std::filesystem::remove_all(gone);
    ASSERT_TRUE(StartTransfer(port, sending({ours})));
    const TransferResult result = awaitResult(60s);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_FALSE(result.CancelledHere);
    EXPECT_EQ(result.Failure, TransferFailure::CancelledByFarEnd) << result.Message;
    EXPECT_EQ(result.Message, "Übertragung fehlgeschlagen: von der Gegenseite abgebrochen.");
    awaitFar(30s);
    expectPlainTextBothWays();
}

// gkermit itself would write "../x" beside the private folder, replacing
// what is there, or anywhere "/…" points: such a name never reaches it.
TEST_F(TransferFixture, AKermitNameWithAFolderIsRefusedBeforeItIsWritten) {
    if (!FileTransfer::findProgram("gkermit")) GTEST_SKIP() << "gkermit is not installed";
    connect();
    const std::string theirs = folder("theirs");
    randomFile(theirs, "x.bin", 1000, 7);
    const std::string received = folder("received");
    randomFile(received, "boese.bin", 10, 8);
    const std::string before = contents(received + "/boese.bin");
    // -P: the name as given, -a: given as this.
    far.run({"gkermit", "-i", "-P", "-a", "../boese.bin", "-s", "x.bin"}, theirs);
    ASSERT_TRUE(StartTransfer(port, receiving(received)));
    const TransferResult result = awaitResult();
    EXPECT_FALSE(result.Succeeded);
    EXPECT_NE(result.Message.find("../boese.bin"), std::string::npos) << result.Message;
    EXPECT_EQ(contents(received + "/boese.bin"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(received), {}), 1);
    // The far sender heard the refusal and gave up.
    EXPECT_NE(awaitFar(30s), 0);
}

TEST_F(TransferFixture, MissingGkermitNamesThePackage) {
    connect();
    const std::string file = randomFile(folder("ours"), "a.bin", 10, 9);
    const std::string saved = std::getenv("PATH");
    ::setenv("PATH", folder("empty").c_str(), 1);
    ASSERT_TRUE(StartTransfer(port, sending({file})));
    const TransferResult result = awaitResult(10s);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_EQ(result.Message, "Dateiübertragung nicht möglich: Das Programm „gkermit“ fehlt. Bitte das Paket "
                              "„gkermit“ installieren.");
}
