// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application with its real interface on Qt's offscreen platform. Each
// test gets a fresh delegate and runtime; the program thread runs the
// entry the test gives it.
#include "desktop/app/AppDelegate.h"
#include "desktop/platform/DesktopWindow.h"
#include "desktop/platform/QtPlatform.h"
#include "desktop/views/ProgramView.h"
#include "platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the launch sequence with this program entry and waits until the
    // entry has returned (the event loop turns meanwhile).
    void launch(std::function<void()> program = {});
    // Launches with window 0 open: depth 24, width x height, borders 4.
    void launchWithWindow0(int width = 64, int height = 48);
    // Turns the event loop until pred holds; false after the timeout.
    static bool pumpUntil(const std::function<bool()>& pred,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));
    static void pump(std::chrono::milliseconds duration);

    zel::qt::DesktopWindow* windowOf(int n);
    ProgramView* view(int n);

    zel::LogCapture log{true};
    int quitRequests = 0;
    std::unique_ptr<AppDelegate> delegate;
    std::function<void()> program_;
    std::shared_ptr<std::atomic<bool>> programDone_ = std::make_shared<std::atomic<bool>>(false);
};
