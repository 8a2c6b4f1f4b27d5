// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh runtime on a headless desktop for every test. The test's thread is
// the main thread.
#include "platform/HeadlessPlatform.h"
#include "platform/Log.h"
#include "runtime/windows/VideoMemory.h"

#include <gtest/gtest.h>

#include <memory>

class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        zel::windows::ResetRuntimeForTests();
        zel::installPlatform(nullptr);
    }
    // Replaces the desktop (for tests that need other outlets or screens).
    void start(zel::HeadlessOptions options = {}) {
        zel::windows::ResetRuntimeForTests();
        desktop = std::make_unique<zel::HeadlessPlatform>(options);
        zel::installPlatform(desktop.get());
    }
    // The start-up configuration of the terminal: window 0 with 80 x 25 cells of a
    // 16 x 32 font at 24 bits, window 1 at 4 bits, 640 x 400.
    void openStartupWindows();
    static t_Font testFont(int width, int height);
    // Looks at the memory as any other operation would: taking the runtime
    // lock brings pictures that lag behind their text up to date. Tests that
    // read or write Memory directly after text operations call it first.
    static void look() { RuntimeGuard guard; }

    std::unique_ptr<zel::HeadlessPlatform> desktop;
    zel::LogCapture log{true};
};
