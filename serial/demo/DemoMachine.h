// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo machine on its own thread behind a pseudo-terminal: the port opens
// the slave side, the machine reads and writes the master side.
#include "serial/demo/DemoSession.h"
#include "serial/device/FarEnd.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

class DemoMachine : public TamFarEnd {
public:
    // nullptr with errno set when no pseudo-terminal can be had.
    static std::unique_ptr<DemoMachine> start(std::function<DemoSettings()> settings);
    ~DemoMachine() override;

    const std::string& node() const override { return node_; }
    void stop() override;

private:
    DemoMachine() = default;
    void run(std::function<DemoSettings()> settings);
    // Writes all of bytes unless stopping; false once stopped or the line is gone.
    bool writeAll(std::string_view bytes);

    int master_ = -1;
    int slave_ = -1;  // held so that the master never reads a hang-up between opens
    int stopFd_ = -1;
    std::string node_;
    std::thread thread_;
};
