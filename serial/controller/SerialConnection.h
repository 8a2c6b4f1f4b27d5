// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide state of the connection: which port is open, the text
// window's size, and the copies of the port's settings that the keyboard path
// and the main program read.
#include "emulation/DecodeChunk.h"
#include "emulation/OriginalKeys.h"
#include "serial/device/TamSerialPortDelegate.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace zel::serial {
class ConnectionState {
public:
    std::atomic<int64_t> PortId{-1};  // >= 1 while a port is open (connected)
    std::atomic<int64_t> TextColumns{0};
    std::atomic<int64_t> TextRows{0};
    std::atomic<bool> EchoKeyboard{false};
    std::atomic<bool> DumpPrinter{false};
    std::atomic<bool> IgnoreCRLF{false};
    std::atomic<int64_t> FontColor{0};
    std::atomic<int64_t> BackgroundColor{0};
    std::atomic<bool> CursorDuringOutput{true};
    std::atomic<bool> ResetInProgress{false};
    // How typed keys go out: the real terminal's keys the cursor and
    // function keys send (nullptr: the native values), and the character set.
    std::atomic<const OriginalKeyset*> OriginalKeys{nullptr};
    std::atomic<emulation::Charset> SendCharset{emulation::Charset::Utf8};

    bool connected() const { return PortId >= 1; }

    // The port opened last (kept after it closes), its path and name (emptied
    // at close). Written on the main thread, read by the program thread.
    TamSerialPortPtr Port() const;
    void setPort(TamSerialPortPtr port);
    std::string PortPath() const;
    std::string PortName() const;
    void setPortPathAndName(std::string path, std::string name);

private:
    mutable std::mutex mutex_;
    TamSerialPortPtr port_;
    std::string portPath_;
    std::string portName_;
};
}  // namespace zel::serial

extern zel::serial::ConnectionState SerialConnection;

// The decoder's link on the connection's side: the cursor switch goes to
// SerialConnection, the graphics commands draw into the graphics window
// (window 1) at once. Replies are left to whoever holds the port.
class SerialConnectionLink : public DecoderLink {
public:
    void setCursorDuringOutput(bool on) override;
    void openGraphicsWindow(int64_t width, int64_t height) override;
    void clearGraphicsWindow() override;
    void setDrawingColour(int64_t colour) override;
    void plot(int64_t x, int64_t y) override;
    void lineTo(int64_t x, int64_t y) override;
    void setTitle(const std::string& title) override;
};
