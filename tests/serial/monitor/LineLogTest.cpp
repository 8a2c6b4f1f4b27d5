// SPDX-License-Identifier: GPL-3.0-or-later
// The text log of received lines: its line format, the file names made
// from a port, the default folder, and a log whose file goes away.
#include "serial/monitor/LineLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

using zel::emulation::Charset;
using zel::serial::LineLog;

namespace {

// Drives a line log against real files in a temporary folder and compares what is on disk with the
// lines fed in. The fixture pins the time zone and gives each test its folder; the tests then
// start a log, pass it bytes with a time and a character set, and read the file back. The free
// functions for file names, stamps and the default folder are checked with the same fixed time.
// The span made here only borrows the text, so it must not outlive it.
std::span<const uint8_t> bytesOf(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// 2001-01-01 plus this is 2001-01-02 03:04:05.067 UTC.
constexpr int64_t kWhen = (((24 + 3) * 60 + 4) * 60 + 5) * 1000 + 67;

class LineLogTest : public ::testing::Test {
protected:
    // The expected stamps are in UTC, so the zone is set and re-read with tzset before any time is
    // formatted. The process id in the folder name keeps test processes running side by side
    // apart.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        folder_ = std::filesystem::temp_directory_path() / ("zel-linelog-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // A file that cannot be opened reads as an empty string.
    static std::string contents(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path folder_;
};

TEST_F(LineLogTest, WritesEachLineWithTheTimeItsFirstByteCame) {
    LineLog log;
    const auto path = folder_ / "a.log";
    ASSERT_TRUE(log.start(path.string()));
    // The literal is split after \xDF because the following "e" is a hex digit and would be read
    // as part of the escape. "hal" has no line end yet and waits, with kWhen as its time.
    EXPECT_EQ(log.received(bytesOf("Gr\xFC\xDF"
                                   "e\r\nhal"),
                           kWhen, Charset::Latin1),
              0);
    // "f" completes "half", which keeps the earlier stamp. Only the ESC byte is dropped, so "[0m"
    // stays, and the second line end gives an empty line stamped a second later.
    EXPECT_EQ(log.received(bytesOf("f\x1B[0m\n\n"), kWhen + 1000, Charset::Latin1), 0);
    // The log is still on here, so finished lines must have reached the file by the time received
    // returns.
    EXPECT_EQ(contents(path), "2001-01-02 03:04:05.067 Grüße\n"
                              "2001-01-02 03:04:05.067 half[0m\n"
                              "2001-01-02 03:04:06.067 \n");
    log.stop();
    EXPECT_FALSE(log.on());
    // Bytes given to a stopped log are ignored and are not an error.
    EXPECT_EQ(log.received(bytesOf("after\n"), kWhen, Charset::Utf8), 0);
    EXPECT_EQ(contents(path).find("after"), std::string::npos);
}

TEST_F(LineLogTest, ALogWhoseFileIsDeletedStopsAndSaysWhy) {
    LineLog log;
    const auto path = folder_ / "gone.log";
    ASSERT_TRUE(log.start(path.string()));
    std::filesystem::remove(path);
    // On POSIX an open file can still be written after its name is removed, so a successful write
    // alone would not reveal the loss.
    EXPECT_EQ(log.received(bytesOf("x\n"), kWhen, Charset::Utf8), ENOENT);
    EXPECT_FALSE(log.on());
    EXPECT_FALSE(log.start((folder_ / "no" / "such" / "folder.log").string()));
    EXPECT_FALSE(log.on());
}

TEST_F(LineLogTest, FileNamesFromAnyPortStayInTheirFolder) {
    struct Case {
        std::string port;
        std::string name;
    };
    // Just the part after the last slash counts, and other characters become one underscore per
    // byte: "a b\n\xC3\xBC" gives "a_b___", then the separator. A port that leaves no usable name
    // falls back to "port", and long names are cut to 64 characters.
    const Case cases[] = {
        {"/dev/ttyUSB0", "ttyUSB0_2001-01-02_03-04-05.log"},
        {"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", "usb-FTDI_FT232R-if00-port0_2001-01-02_03-04-05.log"},
        {"rfc2217://host:2000", "host_2000_2001-01-02_03-04-05.log"},
        {"../../etc/passwd", "passwd_2001-01-02_03-04-05.log"},
        {"..", "port_2001-01-02_03-04-05.log"},
        {"/", "port_2001-01-02_03-04-05.log"},
        {"", "port_2001-01-02_03-04-05.log"},
        {"a b\n\xC3\xBC", "a_b____2001-01-02_03-04-05.log"},
        {std::string(500, 'x'), std::string(64, 'x') + "_2001-01-02_03-04-05.log"},
    };
    for (const Case& c : cases) EXPECT_EQ(LogFileName(c.port, kWhen), c.name) << c.port;
    // A time out of any calendar still gives a name.
    EXPECT_EQ(LogFileName("tty", INT64_MAX), "tty_unknown-time.log");
    // The stamp keeps its width even without a valid date, so the text after it stays aligned.
    EXPECT_EQ(LogLineStamp(INT64_MAX).size(), LogLineStamp(kWhen).size());
}

TEST_F(LineLogTest, TheDefaultFolderFollowsTheStateHome) {
    const char* state = std::getenv("XDG_STATE_HOME");
    // The values are copied because later setenv calls may invalidate what getenv returned;
    // afterwards the state pointer only tells whether the variable was set.
    const std::string saved = state ? state : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
    EXPECT_EQ(DefaultLogFolder(), (folder_ / "state" / "zelterminal" / "logs").string());
    EXPECT_TRUE(MakeFolders(DefaultLogFolder()));
    EXPECT_TRUE(std::filesystem::is_directory(DefaultLogFolder()));
    // A relative state home does not count.
    setenv("XDG_STATE_HOME", "relative", 1);
    setenv("HOME", folder_.c_str(), 1);
    EXPECT_EQ(DefaultLogFolder(), (folder_ / ".local" / "state" / "zelterminal" / "logs").string());
    EXPECT_FALSE(MakeFolders(""));
    setenv("HOME", home.c_str(), 1);
    if (state)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

}  // namespace
