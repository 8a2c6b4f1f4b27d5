// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/controller/Paste.h"

#include "platform/Translate.h"

#include "emulation/TerminalDecoderState.h"
#include "events/InputEvents.h"
#include "platform/Time.h"
#include "platform/Utf8.h"
#include "runtime/windows/Geometry.h"
#include "serial/controller/FileSender.h"
#include "serial/controller/SerialConnection.h"
#include "serial/device/TamSerialPort.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using zel::serial::FileSender;
using zel::serial::Offer;

namespace {

// The marks of a bracketed paste.
const std::string kPasteStart = "\x1b[200~";
const std::string kPasteEnd = "\x1b[201~";

// The paste stays this far ahead of the main program: keys waiting to be
// taken, and bytes waiting in the send queue. Beyond that the sender waits,
// so a far end that does not read never makes a typed key ring the bell.
constexpr size_t kKeysAhead = 256;
constexpr size_t kQueuedAhead = TamSerialPort::kSendQueueCapacity / 2;

// Each character of the piece becomes a key event, as if typed in window 0.
Offer typeCharacters(std::span<const uint8_t> piece) {
    if (!SerialConnection.connected()) return Offer::Failed;
    const TamSerialPortPtr port = SerialConnection.Port();
    if (!port) return Offer::Failed;
    if (KeyEventQueue.size() >= kKeysAhead || port->queuedBytes() >= kQueuedAhead) return Offer::Full;
    const std::string_view text(reinterpret_cast<const char*>(piece.data()), piece.size());
    for (size_t at = 0; at < text.size();) {
        const zel::utf8::Decoded d = zel::utf8::decode(text, at);
        t_Event e;
        e.Kind = kKeyboardEvent;
        e.Description = std::string(text.substr(at, d.length));
        e.Value = static_cast<int64_t>(d.codePoint);
        e.Time = zel::absoluteMilliseconds();
        KeyEventQueue.append(std::move(e));
        at += d.length;
    }
    return Offer::Taken;
}

std::mutex pastesMutex;
std::vector<std::unique_ptr<FileSender>> pastes;

}  // namespace

size_t PasteLineCount(std::string_view text) {
    size_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
    return lines;
}

std::string PasteQuestion(size_t lines) {
    return zel::fillIn(zel::translate("Paste", "%1 Zeilen einfügen?"), {std::to_string(lines)});
}

namespace {

bool isUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const zel::utf8::Decoded d = zel::utf8::decode(text, at);
        if (!d.valid) return false;
        at += d.length;
    }
    return true;
}

// Hands the text to the one sender with the connected port's pauses.
bool startSending(std::string_view text, std::optional<zel::serial::LineEnds> lineEnds, FileSender::Write write) {
    const TamSerialPortPtr port = SerialConnection.connected() ? SerialConnection.Port() : nullptr;
    if (!port) {
        zel::windows::SystemBeep();
        return false;
    }
    if (text.empty()) return true;
    const TamTerminalSettings settings = port->terminalSettings();
    zel::serial::SendFileOptions options;
    options.characterDelayMs = std::clamp<int64_t>(settings.sendCharacterDelayMs, 0, kLongestSendDelayMs);
    options.lineDelayMs = std::clamp<int64_t>(settings.sendLineDelayMs, 0, kLongestSendDelayMs);
    options.lineEnds = lineEnds.value_or(settings.sendLineEnds);
    auto paste = std::make_unique<FileSender>(std::string(text), options, std::move(write), nullptr, nullptr);
    std::lock_guard lock(pastesMutex);
    std::erase_if(pastes, [](const std::unique_ptr<FileSender>& p) { return p->finished(); });
    pastes.push_back(std::move(paste));
    return true;
}

}  // namespace

namespace zel::serial {
bool PasteText(std::string_view text) {
    // A far end that asked for bracketed paste (ANSI mode 2004) learns where the paste begins and ends.
    if (TerminalDecoderState.Ansi.BracketedPaste.load())
        return startSending(kPasteStart + std::string(text) + kPasteEnd, std::nullopt, typeCharacters);
    return startSending(text, std::nullopt, typeCharacters);
}
}  // namespace zel::serial

// Bytes that are no UTF-8 (from hex) cannot be keys: they go to the send
// queue as they are, once the keys typed before them have been taken.
Offer queueAfterTypedKeys(std::span<const uint8_t> piece) {
    if (KeyEventQueue.size() > 0) return Offer::Full;
    return zel::serial::SendToOpenPort(piece);
}

namespace zel::serial {
bool QueueSendLine(std::string_view bytes) {
    if (isUtf8(bytes)) return startSending(bytes, LineEnds::AsTheyAre, typeCharacters);
    return startSending(bytes, LineEnds::AsTheyAre, queueAfterTypedKeys);
}

void CancelPastes() {
    std::vector<std::unique_ptr<FileSender>> stopping;
    {
        std::lock_guard lock(pastesMutex);
        stopping.swap(pastes);
    }
    // Each one ends quickly once cancelled: the sender never waits for the line.
    stopping.clear();
}
}  // namespace zel::serial
