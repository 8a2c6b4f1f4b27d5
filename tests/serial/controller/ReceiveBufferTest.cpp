// SPDX-License-Identifier: GPL-3.0-or-later
// The receive buffer between the decoder and the main program: compaction
// above 10000 bytes, taking at most 1000, both sides at once.
#include "support/ConnectionFixture.h"

#include "platform/Log.h"
#include "platform/ProgramWake.h"
#include "serial/controller/ByteBlocks.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/device/ReceiveBacklog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

// Feeds the global SerialReceiveBuffer through ReceiveChunk, as a port would, and empties it
// through s_GetSerialBufferText, as the main program would. The bytes are made from their
// positions, so a lost, doubled or misplaced stretch shows up in a plain comparison. An empty
// chunk adds nothing but still runs the compaction check, which the tests use to trigger it at a
// chosen moment. The buffer outlives each test, so the state is reset before and after. The last
// test checks the block storage alone against a string.
class ReceiveBufferTest : public ::testing::Test {
protected:
    void SetUp() override { resetConnectionState(); }
    void TearDown() override { resetConnectionState(); }
    // The decoder step passes the text on unchanged, so the sizes in the tests are exact byte
    // counts.
    static void receive(const std::string& chunk) {
        zel::serial::ReceiveChunk(chunk, [](std::string_view text) { SerialReceiveBuffer.append(text); });
    }
    // Bytes that say where they stand.
    static std::string pattern(size_t from, size_t count) {
        std::string s;
        // 251 divides neither 1000 nor 1024, so a slip by one take or one chunk changes the bytes:
        // position 1000 holds 247, position 0 holds 0.
        for (size_t i = from; i < from + count; ++i) s += static_cast<char>(i % 251);
        return s;
    }
    static std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
    zel::LogCapture log{true};
};

TEST_F(ReceiveBufferTest, CompactedOnlyAbove10000Bytes) {
    receive(pattern(0, 10000));
    EXPECT_EQ(text(s_GetSerialBufferText()), pattern(0, 1000));
    receive("");
    EXPECT_EQ(SerialReceiveBuffer.size(), 10000u);
    // The read position counts from 1: after 1000 bytes taken, the next is number 1001.
    EXPECT_EQ(SerialReceiveBuffer.readPosition(), 1001);

    // Byte 10001 counts at once: the size passes 10000, the 1000 bytes taken are dropped and 9001
    // remain.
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

// A long backlog is not moved for every chunk: only once no more is left
// than was taken, or at most 10000 bytes.
TEST_F(ReceiveBufferTest, CompactionWaitsUntilTheMoveIsCheap) {
    struct Case {
        const char* name;
        size_t received, taken;
        bool compacted;
    };
    // With 30000 received and 1000 taken, the rest of 29000 exceeds both 10000 and the part taken,
    // so nothing moves. With 15000 taken the rest equals that part, and the move is made.
    const Case cases[] = {
        {"short rest", 10001, 1000, true},
        {"rest longer than 10000 and than the part taken", 30000, 1000, false},
        {"rest as long as the part taken", 30000, 15000, true},
        {"rest shorter than the part taken", 30000, 20000, true},
        {"nothing taken", 30000, 0, false},
        {"all taken", 30000, 30000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialReceiveBuffer.clear();
        SerialReceiveBuffer.append(pattern(0, c.received));
        // The last step takes what remains, and a case with nothing taken skips the loop.
        for (size_t left = c.taken; left > 0; left -= std::min(left, kTakeAtMost))
            ASSERT_FALSE(SerialReceiveBuffer.take(std::min(left, kTakeAtMost)).empty());
        receive("");
        EXPECT_EQ(SerialReceiveBuffer.size(), c.compacted ? c.received - c.taken : c.received);
        EXPECT_EQ(SerialReceiveBuffer.readPosition(), c.compacted ? 1 : static_cast<int64_t>(c.taken) + 1);
        // Compaction drops only bytes already taken, so this number is the same whether or not it
        // happened.
        EXPECT_EQ(SerialReceiveBuffer.unprinted(), c.received - c.taken);
        std::string rest;
        for (std::vector<uint8_t> taken; !(taken = s_GetSerialBufferText()).empty();) rest += text(taken);
        EXPECT_TRUE(rest == pattern(c.taken, c.received - c.taken));
    }
}

// What waits unprinted is what the port readers are held back by.
TEST_F(ReceiveBufferTest, TheBacklogFollowsTheUnprintedBytes) {
    zel::serial::ReceiveBacklog& backlog = zel::serial::receiveBacklog();
    receive(pattern(0, 2500));
    // An absolute count works here only because the reset in SetUp leaves the backlog at zero.
    EXPECT_EQ(backlog.waiting(), 2500u);
    s_GetSerialBufferText();
    EXPECT_EQ(backlog.waiting(), 1500u);
    // Clearing has to give back the 1500 bytes still counted, or the port readers would stay held
    // back by bytes that no longer exist.
    SerialReceiveBuffer.clear();
    EXPECT_EQ(backlog.waiting(), 0u);
}

TEST_F(ReceiveBufferTest, AppendingWakesTheProgram) {
    zel::WakeSignal& wake = zel::ProgramWake();
    const uint64_t before = wake.generation();
    receive("");
    EXPECT_EQ(wake.generation(), before);
    receive("a");
    EXPECT_NE(wake.generation(), before);
}

TEST_F(ReceiveBufferTest, ChunkWhileRunningIsLogged) {
    // Set by hand to look like a chunk still being handled; the call reports it, goes on and
    // leaves the flag off.
    SerialReceiveBuffer.Running = true;
    receive("a");
    EXPECT_TRUE(log.contains("serialPort, didReceiveData: Already running."));
    EXPECT_FALSE(SerialReceiveBuffer.Running);
}

// Chunks arrive on one thread while the main program takes bytes on another:
// whatever the interleaving (each side slow, or both at full speed, so that
// takes and compactions collide), every byte comes out once and in order.
TEST_F(ReceiveBufferTest, NoByteLostWhileBothSidesRun) {
    struct Case {
        const char* name;
        size_t chunk, chunks;
        std::chrono::microseconds lineGap, printing;
    };
    using us = std::chrono::microseconds;
    const Case cases[] = {
        {"both sides slow", 1024, 400, us(50), us(50)},
        {"both at full speed", 1024, 4000, us(0), us(0)},
        {"big chunks, slow printing", 7000, 300, us(0), us(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetConnectionState();
        std::atomic<bool> produced{false};
        std::string taken;
        std::thread program([&] {
            for (;;) {
                // The flag is read before the take. If it was set and the take is empty, no chunk
                // can follow; read afterwards, it could hide a chunk appended in between.
                const bool last = produced.load();
                const std::vector<uint8_t> bytes = s_GetSerialBufferText();
                taken += text(bytes);
                if (last && bytes.empty()) return;
                if (c.printing.count()) std::this_thread::sleep_for(c.printing);
            }
        });
        for (size_t i = 0; i < c.chunks; ++i) {
            receive(pattern(i * c.chunk, c.chunk));
            if (c.lineGap.count()) std::this_thread::sleep_for(c.lineGap);
        }
        produced = true;
        // The string belongs to the program thread until this join, so it needs no lock.
        program.join();
        ASSERT_EQ(taken.size(), c.chunk * c.chunks);
        EXPECT_TRUE(taken == pattern(0, c.chunk * c.chunks));
    }
}

// The blocks behind the buffer against a plain string: appends and drops
// that end exactly on a block's edge, span several blocks, or empty it.
TEST(ByteBlocksTest, HoldsTheSameBytesAsAString) {
    constexpr size_t kBlock = ByteBlocks::kBlockBytes;
    ByteBlocks blocks;
    std::string model;
    // A fixed seed repeats the same steps in each run, so a failing step number can be reproduced.
    std::mt19937 random(7);
    const size_t sizes[] = {0, 1, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock, 1000};
    size_t next = 0;
    for (int step = 0; step < 300; ++step) {
        const size_t n = sizes[random() % std::size(sizes)];
        if (random() % 2) {
            const std::string bytes = [&] {
                std::string s;
                for (size_t i = 0; i < n; ++i) s += static_cast<char>(next++ % 253);
                return s;
            }();
            blocks.append(bytes);
            model += bytes;
        } else {
            // About one drop in three empties the blocks completely; the others are cut to what
            // the string holds, so both sides lose the same bytes.
            const size_t drop = random() % 3 == 0 ? model.size() : std::min(n, model.size());
            blocks.dropFront(drop);
            model.erase(0, drop);
        }
        ASSERT_EQ(blocks.size(), model.size()) << step;
        // An empty string would mean a division by zero here, so it copies zero bytes from
        // position 0 instead.
        const size_t from = model.empty() ? 0 : random() % model.size();
        std::vector<uint8_t> out(model.size() - from);
        blocks.copyOut(from, out.size(), out.data());
        ASSERT_TRUE(std::string(out.begin(), out.end()) == model.substr(from)) << step;
    }
    // Dropping 5 bytes more than are held must stop at empty and not wrap the unsigned size.
    blocks.dropFront(model.size() + 5);
    EXPECT_EQ(blocks.size(), 0u);
}

}  // namespace
