// SPDX-License-Identifier: GPL-3.0-or-later
// The queue between a port's reader and the main thread: bytes join the
// pass already queued, a pass delivers one block at most with the events in
// their place, and the backlog's count follows every byte exactly.
#include "serial/device/ReceiveHandOff.h"
#include "serial/device/ReceiveBacklog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zel::serial::receiveBacklog;
using zel::serial::ReceiveHandOff;

std::vector<uint8_t> filled(size_t count, char c) { return std::vector<uint8_t>(count, static_cast<uint8_t>(c)); }

TEST(ReceiveHandOffTest, BytesJoinTheQueuedPassAndEachPassCarriesOneBlockAtMost) {
    const size_t base = receiveBacklog().waiting();
    ReceiveHandOff handOff;
    std::vector<std::string> seen;
    const auto receive = [&](const std::vector<uint8_t>& bytes) {
        seen.push_back(std::to_string(bytes.size()) + static_cast<char>(bytes.front()));
    };

    EXPECT_TRUE(handOff.addBytes(filled(100'000, 'a')));  // the first asks for a pass
    EXPECT_FALSE(handOff.addEvent([&] { seen.push_back("event"); }));
    EXPECT_FALSE(handOff.addBytes(filled(10, 'b')));  // later ones join it
    EXPECT_EQ(receiveBacklog().waiting(), base + 100'010);

    struct Pass {
        bool more;
        std::vector<std::string> seen;
    };
    const Pass passes[] = {
        {true, {"65536a"}},
        {true, {"65536a", "34464a", "event"}},
        {false, {"65536a", "34464a", "event", "10b"}},
    };
    for (const Pass& pass : passes) {
        EXPECT_EQ(handOff.deliverPass(receive), pass.more);
        EXPECT_EQ(seen, pass.seen);
    }
    EXPECT_EQ(handOff.waitingBytes(), 0u);
    EXPECT_EQ(receiveBacklog().waiting(), base);

    // Nothing queued any more: the next bytes ask for a pass again.
    EXPECT_TRUE(handOff.addBytes(filled(1, 'c')));
    EXPECT_FALSE(handOff.deliverPass(receive));
    EXPECT_EQ(seen.back(), "1c");
    EXPECT_FALSE(handOff.addBytes({}));  // nothing to hand over
}

TEST(ReceiveHandOffTest, BytesNeverDeliveredLeaveTheBacklogWhenDropped) {
    const size_t base = receiveBacklog().waiting();
    {
        ReceiveHandOff handOff;
        (void)handOff.addBytes(filled(5000, 'a'));
        (void)handOff.addBytes(filled(ReceiveHandOff::kBlockBytes, 'b'));
        EXPECT_EQ(receiveBacklog().waiting(), base + 5000 + ReceiveHandOff::kBlockBytes);
    }
    EXPECT_EQ(receiveBacklog().waiting(), base);
}

}  // namespace
