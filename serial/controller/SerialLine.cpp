// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/SerialLine.h"

#include "serial/controller/ReceiveCapture.h"

#include "emulation/DecodeChunk.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialReceiveBuffer.h"
#include "serial/device/TamSerialPort.h"
#include "serial/transfer/TransferSession.h"

#include <span>
#include <string>

using zel::serial::CaptureSent;

namespace {
// Nanoseconds in a millisecond, the unit sleepNanoseconds takes: 100 ms become 100,000,000.
constexpr int64_t kMillisecond = 1'000'000;
constexpr int kResetLength = 10;
constexpr char kUnitSeparator = 31;
constexpr int64_t kFlushQuietMs = 100;
constexpr int64_t kFlushLongestMs = 1000;
}  // namespace

namespace zel::serial {
void SendCursorReport(uint8_t n, int64_t line, int64_t column) {
    // Only the terminal window answers; a request printed in another window must not put bytes on
    // the line.
    if (n != DefaultWindow.load() || !SerialConnection.connected()) return;
    const TamSerialPortPtr port = SerialConnection.Port();
    if (!port) return;
    const std::string report = "\x1b[" + std::to_string(line) + ";" + std::to_string(column) + "R";
    const std::span bytes(reinterpret_cast<const uint8_t*>(report.data()), report.size());
    // The capture gets the report only once it is queued, so a dropped one does not appear there
    // as sent.
    if (port->queueData(bytes) == TamQueueResult::Queued) CaptureSent(bytes);
}
}  // namespace zel::serial

bool s_SerialSendString(std::string_view text) {
    bool queued = false;
    // Tested before the connection, so a running transfer refuses text on an open port too.
    if (zel::serial::TransferRunning()) {
        // Typed keys would corrupt the transfer's packets.
        zel::logLine("s_SerialSendString: A file transfer owns the line, text refused.");
    } else if (SerialConnection.connected()) {
        if (TamSerialPortPtr port = SerialConnection.Port()) {
            const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
            switch (port->queueData(bytes)) {
            case TamQueueResult::Queued:
                CaptureSent(bytes);
                queued = true;
                break;
            case TamQueueResult::Full:
                zel::logLine("s_SerialSendString: Send queue full, text refused.");
                zel::windows::SystemBeep();
                break;
            // The port can close between the connected() test and the queueing. The text is then
            // refused without the bell, which is kept for a full queue.
            case TamQueueResult::NotOpen: break;
            }
        }
    }
    zel::logLine("s_SerialSendString: Called.");
    return queued;
}

void s_SerialApplyColors() {
    std::string commands;
    AppendColourCommands(commands, SerialConnection.FontColor, SerialConnection.BackgroundColor);
    // The commands are placed behind whatever is still unread, so text received earlier is taken
    // from the buffer before the colours change.
    SerialReceiveBuffer.append(commands);
}

void s_SerialBufferFlush() {
    zel::serial::ReceiveBuffer& buffer = SerialReceiveBuffer;
    // From here ReceiveChunk discards what arrives, but still records its length in LastLength,
    // which the loop below relies on.
    buffer.Enabled = false;
    buffer.clear();
    // What the driver holds unread would only arrive later and be printed.
    if (const TamSerialPortPtr port = SerialConnection.Port(); port && SerialConnection.connected())
        port->flush(TamFlush::Receive);
    const int64_t start = zel::absoluteMilliseconds();
    do {
        // Set to zero before each pause, so a value of 1 or more afterwards means that bytes came
        // in during it. A quiet line ends the loop after one round of 100 ms; one that keeps
        // sending ends it after about ten, at the 1000 ms limit.
        buffer.LastLength = 0;
        zel::sleepNanoseconds(kFlushQuietMs * kMillisecond);
    } while (buffer.LastLength >= 1 && zel::absoluteMilliseconds() - start < kFlushLongestMs);
    // Cleared again before chunks are let in, since something may have been appended during the
    // wait, such as a chunk that had passed the Enabled test just before it was switched off.
    buffer.clear();
    buffer.Enabled = true;
}

namespace zel::serial {
void SendBreak() {
    if (const TamSerialPortPtr port = SerialConnection.Port(); port && SerialConnection.connected()) port->sendBreak();
    zel::logLine("SendBreak: Called.");
}
}  // namespace zel::serial

void s_SerialPortReset() {
    // The opened callback sets PortId before Port, so a reset that comes in
    // between finds no port to reset.
    const TamSerialPortPtr port = SerialConnection.Port();
    if (SerialConnection.connected() && port) {
        SerialConnection.ResetInProgress = true;
        // The reset bytes must be out before the close drops what waits.
        const std::string reset(kResetLength, kUnitSeparator);
        const std::span bytes(reinterpret_cast<const uint8_t*>(reset.data()), reset.size());
        // Sent with sendData, not queued like typed text, because the close follows at once.
        if (port->sendData(bytes)) CaptureSent(bytes);
        zel::logLine("s_SerialSendString: Called.");
        port->close();
        zel::sleepNanoseconds(500 * kMillisecond);
        // PortId below zero shows that the close has taken effect. The port then rests another
        // second before it is opened, so this path holds the calling thread for about 1.5 seconds.
        if (SerialConnection.PortId < 0) {
            zel::logLine("s_SerialPortReset: Port shut down.");
            zel::sleepNanoseconds(1000 * kMillisecond);
            port->open();
        } else {
            port->open();
            s_SerialApplyColors();
        }
        SerialConnection.ResetInProgress = false;
    }
    zel::logLine("s_SerialPortReset: Called.");
}
