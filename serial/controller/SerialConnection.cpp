// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/SerialConnection.h"

#include "platform/Translate.h"
#include "render/Graphics.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"

namespace {
// The graphics commands below all address this window; only setTitle goes to DefaultWindow.
constexpr uint8_t kGraphicsWindow = 1;
}  // namespace

zel::serial::ConnectionState SerialConnection;

namespace zel::serial {
TamSerialPortPtr ConnectionState::Port() const {
    std::lock_guard lock(mutex_);
    // The caller gets its own reference, so the port object stays valid after the lock is
    // released, even if setPort puts another in its place meanwhile. That does not mean it is
    // still open.
    return port_;
}

void ConnectionState::setPort(TamSerialPortPtr port) {
    std::lock_guard lock(mutex_);
    port_ = std::move(port);
}

std::string ConnectionState::PortPath() const {
    std::lock_guard lock(mutex_);
    return portPath_;
}

std::string ConnectionState::PortName() const {
    std::lock_guard lock(mutex_);
    return portName_;
}

void ConnectionState::setPortPathAndName(std::string path, std::string name) {
    // Path and name change under one lock. The getters return copies, so no reference to a guarded
    // string gets out.
    std::lock_guard lock(mutex_);
    portPath_ = std::move(path);
    portName_ = std::move(name);
}
}  // namespace zel::serial

// The flag is atomic, so it needs no lock here.
void SerialConnectionLink::setCursorDuringOutput(bool on) { SerialConnection.CursorDuringOutput = on; }

void SerialConnectionLink::openGraphicsWindow(int64_t width, int64_t height) {
    // The window is set up first, because the title and the move to the front address it by its
    // number.
    t_InitWindow(kGraphicsWindow, 4, true, width, height, 0, 0, EmptyFont, true);
    t_WindowTitle(kGraphicsWindow, zel::translate("SerialConnection", "ZelTerminal Grafikfenster"));
    t_WindowFront(kGraphicsWindow);
}

void SerialConnectionLink::clearGraphicsWindow() { g_ClearScreen(kGraphicsWindow, 0, -1); }

void SerialConnectionLink::setDrawingColour(int64_t colour) { t_Color(kGraphicsWindow, colour); }

void SerialConnectionLink::plot(int64_t x, int64_t y) { g_Plot(kGraphicsWindow, x, y); }

void SerialConnectionLink::lineTo(int64_t x, int64_t y) { g_LineTo(kGraphicsWindow, x, y); }
void SerialConnectionLink::setTitle(const std::string& title) { t_WindowTitle(DefaultWindow, title); }
