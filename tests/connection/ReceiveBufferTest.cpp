// The receive buffer between the decoder and the main program: compaction
// above 10000 bytes, taking at most 1000, and the two lock flags.
#include "ConnectionFixture.h"

#include "platform/Log.h"
#include "serial/controller/SerialReceiveBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Feeds chunks into the global SerialReceiveBuffer through s_SerialReceiveChunk and takes them out
// again with s_GetSerialBufferText, checking size, read position and flags in between. The
// single-threaded tests set the flags by hand to play the other side being busy; the last test
// runs both sides on two threads. The connection state is reset before and after each test because
// the buffer is shared.
class ReceiveBufferTest : public ::testing::Test {
protected:
    void SetUp() override { resetConnectionState(); }
    void TearDown() override { resetConnectionState(); }
    static void receive(const std::string& chunk) {
        // The decoder is left out: the text is appended unchanged, so sizes can be counted
        // exactly.
        s_SerialReceiveChunk(chunk, [](std::string_view text) { SerialReceiveBuffer.append(text); });
    }
    // Bytes that say where they stand.
    static std::string pattern(size_t from, size_t count) {
        std::string s;
        // The values repeat after 251 bytes, so a shift by 1000 or by 1024 bytes still changes
        // what is compared.
        for (size_t i = from; i < from + count; ++i) s += static_cast<char>(i % 251);
        return s;
    }
    static std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
    zel::LogCapture log{true};
};

TEST_F(ReceiveBufferTest, CompactedOnlyAbove10000Bytes) {
    receive(pattern(0, 10000));
    EXPECT_EQ(text(s_GetSerialBufferText()), pattern(0, 1000));
    // An empty chunk gives compaction its chance, but 10000 is not above the limit. The read
    // position counts from 1, hence 1001 after 1000 bytes.
    receive("");
    EXPECT_EQ(SerialReceiveBuffer.size(), 10000u);
    EXPECT_EQ(SerialReceiveBuffer.readPosition(), 1001);

    // One byte more makes 10001; the 1000 already taken are dropped, which leaves 9001 and puts
    // the read position back to 1.
    receive(pattern(10000, 1));
    EXPECT_EQ(SerialReceiveBuffer.size(), 9001u);
    EXPECT_EQ(SerialReceiveBuffer.readPosition(), 1);
    std::string rest;
    for (std::vector<uint8_t> taken; !(taken = s_GetSerialBufferText()).empty();) rest += text(taken);
    EXPECT_EQ(rest, pattern(1000, 9001));
}

TEST_F(ReceiveBufferTest, TakesAtMost1000BytesPerPass) {
    receive(pattern(0, 2500));
    EXPECT_EQ(s_GetSerialBufferText().size(), 1000u);
    EXPECT_EQ(s_GetSerialBufferText().size(), 1000u);
    EXPECT_EQ(s_GetSerialBufferText().size(), 500u);
    EXPECT_TRUE(s_GetSerialBufferText().empty());
}

TEST_F(ReceiveBufferTest, BusyReaderPostponesCompaction) {
    receive(pattern(0, 10001));
    s_GetSerialBufferText();
    SerialReceiveBuffer.ReadLock = true;
    receive("x");
    // The 1000 bytes taken stay in the buffer while the reader holds its flag: 10001 + 1 = 10002.
    // The next chunk after that drops them: 10003 - 1000 = 9003.
    EXPECT_EQ(SerialReceiveBuffer.size(), 10002u);
    EXPECT_FALSE(SerialReceiveBuffer.CleanupLock);

    SerialReceiveBuffer.ReadLock = false;
    receive("y");
    EXPECT_EQ(SerialReceiveBuffer.size(), 9003u);
    EXPECT_EQ(SerialReceiveBuffer.readPosition(), 1);
}

TEST_F(ReceiveBufferTest, NothingTakenDuringCompaction) {
    receive("abc");
    SerialReceiveBuffer.CleanupLock = true;
    EXPECT_TRUE(s_GetSerialBufferText().empty());
    // A reader that is turned away must not leave its own flag set, or compaction would be held up
    // from then on.
    EXPECT_FALSE(SerialReceiveBuffer.ReadLock);
    SerialReceiveBuffer.CleanupLock = false;
    EXPECT_EQ(text(s_GetSerialBufferText()), "abc");
}

TEST_F(ReceiveBufferTest, ChunkWhileRunningIsLogged) {
    SerialReceiveBuffer.Running = true;
    receive("a");
    EXPECT_TRUE(log.contains("serialPort, didReceiveData: Already running."));
    EXPECT_FALSE(SerialReceiveBuffer.Running);
}

// Chunks arrive on one thread while the main program takes bytes on another:
// whatever the interleaving, every byte comes out once and in order.
TEST_F(ReceiveBufferTest, NoByteLostWhileBothSidesRun) {
    constexpr size_t kChunk = 1024, kChunks = 400;
    std::atomic<bool> produced{false};
    std::string taken;
    std::thread program([&] {
        for (;;) {
            // Read before taking. Asked afterwards, a chunk arriving between an empty take and the
            // question would be left behind.
            const bool last = produced.load();
            const std::vector<uint8_t> bytes = s_GetSerialBufferText();
            taken += text(bytes);
            if (last && bytes.empty()) return;
            std::this_thread::sleep_for(std::chrono::microseconds(50));  // printing
        }
    });
    for (size_t i = 0; i < kChunks; ++i) {
        receive(pattern(i * kChunk, kChunk));
        std::this_thread::sleep_for(std::chrono::microseconds(50));  // the line
    }
    produced = true;
    program.join();
    ASSERT_EQ(taken.size(), kChunk * kChunks);
    // Compared as a bool so that a failure does not print two texts of 409600 bytes.
    EXPECT_TRUE(taken == pattern(0, kChunk * kChunks));
}

} // namespace
