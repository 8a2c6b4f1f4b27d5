// SPDX-License-Identifier: GPL-3.0-or-later
// Thread names: ours in the registry, the OS's in /proc.
#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The tid picks the thread's own entry under /proc. getline drops the line feed that ends it, and
// a file that cannot be opened gives an empty name.
std::string osName(long tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

long currentTid() { return static_cast<long>(::syscall(SYS_gettid)); }

TEST(ThreadNamesTest, TheMainThreadKeepsTheProcessNameOthersTakeTheirs) {
    // Linux keeps at most 15 bytes of a thread's name, so the expected name is cut alike.
    const std::string processName = std::string(program_invocation_short_name).substr(0, 15);
    zel::registerMainThread();
    zel::nameCurrentThread("AppDelegate");
    EXPECT_EQ(zel::currentThreadName(), "AppDelegate");
    EXPECT_EQ(osName(::getpid()), processName);  // what ps, top and pgrep show

    std::string registry, os;
    // The names are read inside the thread, because its /proc entry goes away when it ends.
    std::thread([&] {
        zel::nameCurrentThread("Printer Auto Update Worker");
        registry = zel::currentThreadName();
        os = osName(currentTid());
    }).join();
    EXPECT_EQ(registry, "Printer Auto Update Worker");
    EXPECT_EQ(os, "Printer Auto Up");
}

}  // namespace
