// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SerialFixture.h"

#include <dirent.h>

namespace {

int entriesIn(const char* folder) {
    DIR* dir = ::opendir(folder);
    if (!dir) return -1;
    int count = 0;
    while (dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    ::closedir(dir);
    return count;
}
int openDescriptors() { return entriesIn("/proc/self/fd"); }
int threads() { return entriesIn("/proc/self/task"); }

class ResourceTest : public SerialFixture {};

TEST_F(ResourceTest, AHundredOpenCloseCyclesLeaveNoDescriptorOrThread) {
    PtyPair pty;
    auto port = portOn(pty);
    int baseThreads = threads();
    // One cycle first, so that lazily made process-wide things exist. A
    // sanitizer runtime may start a helper thread of its own meanwhile: what
    // is still running after the first port's reader has gone is the baseline.
    openAndWait(port);
    closeAndWait(port);
    if (!pumpUntil([&] { return threads() <= baseThreads; }, std::chrono::seconds(2))) baseThreads = threads();
    const int descriptors = openDescriptors();

    for (int i = 0; i < 100; ++i) {
        openAndWait(port);
        ASSERT_TRUE(port->sendData({uint8_t(i)}));
        closeAndWait(port);
    }
    EXPECT_EQ(pty.readAvailable().size(), 100u);
    // The last reader thread may still be on its way out.
    EXPECT_TRUE(pumpUntil([&] { return threads() <= baseThreads; }))
        << threads() << " threads, " << baseThreads << " before";
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(delegate->count("opened"), 101);
    EXPECT_EQ(delegate->count("closed"), 101);
}

}  // namespace
