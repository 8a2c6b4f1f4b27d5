/*
 * Sends one entry of bytes to the open port by one of two routes. An entry that decodes completely
 * as UTF-8 is queued as key events and leaves the way typing does. One invalid sequence is enough
 * to send the entire entry straight through the port instead, and it is captured as sent once the
 * port has accepted it.
 */
#include "serial/controller/SendLineSender.h"

#include "events/InputEvents.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Utf8.h"
#include "runtime/windows/Geometry.h"
#include "serial/controller/ReceiveCapture.h"
#include "serial/controller/SerialConnection.h"
#include "serial/device/TamSerialPort.h"

#include <span>
#include <string>

namespace {

bool isUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const zel::utf8::Decoded d = zel::utf8::decode(text, at);
        if (!d.valid) return false;
        at += d.length;
    }
    return true;
}

// Each character becomes a key event, as if typed in window 0.
void typeCharacters(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const zel::utf8::Decoded d = zel::utf8::decode(text, at);
        t_Event e;
        // One event carries a whole character, not a byte: "é" (C3 A9) gives a two-byte
        // Description and the Value 233.
        e.Kind = kKeyboardEvent;
        e.Description = std::string(text.substr(at, d.length));
        e.Value = static_cast<int64_t>(d.codePoint);
        e.Time = zel::absoluteMilliseconds();
        KeyEventQueue.append(std::move(e));
        at += d.length;
    }
}

} // namespace

bool s_SendLineBytes(std::string_view bytes) {
    // Port() still returns the last port after a close, so connected() has to be asked first.
    const TamSerialPortPtr port = SerialConnection.connected() ? SerialConnection.Port() : nullptr;
    if (!port) {
        t_SystemBeep();
        zel::logLine("s_SendLineBytes: Not connected.");
        return false;
    }
    if (bytes.empty()) return true;
    // The choice is made before anything goes out: for 41 FF the valid "A" is not typed either,
    // which keeps the bytes together and in order.
    if (isUtf8(bytes)) {
        typeCharacters(bytes);
        return true;
    }
    const std::span raw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!port->sendData(raw)) return false;
    s_CaptureSent(raw);
    return true;
}
