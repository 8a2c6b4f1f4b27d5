// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/KeyHandling.h"

#include "auxwindows/Printer.h"
#include "emulation/AnsiKeys.h"
#include "emulation/Charset.h"
#include "emulation/EmulationRegistry.h"
#include "emulation/KeyBytes.h"
#include "emulation/TerminalDecoderState.h"
#include "events/InputEvents.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "program/TerminalWindow.h"
#include "runtime/text/Text.h"
#include "runtime/windows/CellCodes.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "serial/device/TamSerialPort.h"

using zel::emulation::Charset;
using zel::windows::SystemBeep;

namespace {

constexpr int64_t kBackspace = 8;
constexpr int64_t kLineFeed = 10;
constexpr int64_t kFormFeed = 12;
constexpr int64_t kReturn = 13;
constexpr int64_t kEscape = 27;
constexpr int64_t kSpace = 32;
constexpr int64_t kControlToLetter = 64;

constexpr int64_t kLastLatin1 = 255;

// The echo of code k: itself up to 255, beyond that the cell that shows it.
std::string shownCharacterOf(int64_t k) {
    return zel::utf8::encode(k > kLastLatin1 ? CellCodeOf(static_cast<char32_t>(k)) : static_cast<char32_t>(k));
}

void copyToPrinter(int64_t k) {
    std::atomic<bool>& lastWasCR = TerminalDecoderState.LastWasCR;
    const std::string copy = KeyPrinterCopy(k, lastWasCR, SerialConnection.IgnoreCRLF);
    // PrinterAppend marks the printer changed; the dropped line feed does not.
    if (!copy.empty()) zel::auxwindows::PrinterAppend(copy);
    lastWasCR = k == kReturn;
}

void echo(int64_t k) {
    const uint8_t w = TerminalWindow();
    const bool cursor = SerialConnection.CursorDuringOutput;
    if (cursor) t_CursorOff(w);
    const uint8_t colour = t_GetColor(w);
    t_Color(w, kEchoColour);
    t_Print(w, shownCharacterOf(k));
    t_Color(w, zel::text::ColorByte{colour});
    if (cursor) t_CursorOn(w);
}

}  // namespace

std::string KeyPrinterCopy(int64_t k, bool lastWasCR, bool ignoreCRLF) {
    if (k == kLineFeed) return lastWasCR && ignoreCRLF ? "" : "{LF}";
    if (k == kReturn) return std::string(1, static_cast<char>(kReturn));
    if (k == kEscape) return "{Esc}";
    // Ctrl-C is 3, and 3 + 64 is "C", which gives "{Ctrl-C}". Line feed, return and escape are
    // below 32 too, so their tests have to come first.
    if (k >= 0 && k < kSpace) return std::string("{Ctrl-") + static_cast<char>(k + kControlToLetter) + "}";
    return std::string(1, static_cast<char>(k & 0xFF));
}

bool KeyIsEchoed(int64_t k) {
    // Other control codes, such as tab and escape, are sent but not shown.
    return k >= kSpace || k == kBackspace || k == kLineFeed || k == kFormFeed || k == kReturn;
}

namespace {

// What key k sends in the ANSI/VT100 emulation when it is a cursor, editing,
// function or keypad key (e, when it is the key k): xterm's sequence.
std::optional<std::string> ansiKeyBytes(int64_t k, const t_Event& e, Charset charset) {
    const TamSerialPortPtr port = SerialConnection.Port();
    if (!port || port->terminalEmulation() != TitleOf(EmulationId::Ansi) || e.Value != k) return std::nullopt;
    const zel::emulation::AnsiKeyPress press{k,
                                             e.Index,
                                             e.CursorKeyPressed,
                                             e.FunctionKeyPressed,
                                             e.OptionPressed,
                                             e.ShiftPressed,
                                             e.ControlPressed,
                                             e.NumLockOn};
    const zel::emulation::AnsiTerminal& ansi = TerminalDecoderState.Ansi;
    return AnsiKeyBytes(press, {ansi.ApplicationCursorKeys.load(), ansi.ApplicationKeypad.load()}, charset);
}

std::optional<std::string> keyLineBytes(int64_t k, const t_Event& e, zel::emulation::KeyKind kind) {
    const Charset charset = SerialConnection.SendCharset;
    std::optional<std::string> bytes = ansiKeyBytes(k, e, charset);
    if (!bytes) bytes = KeyBytes(k, kind, SerialConnection.OriginalKeys, charset);
    return bytes;
}

}  // namespace

zel::emulation::KeyKind KeyKindOf(const t_Event& e) {
    using zel::emulation::KeyKind;
    return e.CursorKeyPressed ? KeyKind::Cursor : e.FunctionKeyPressed ? KeyKind::Function : KeyKind::Character;
}

bool SendKeyAtOnce(const t_Event& e) {
    // An echo or a printer copy is printed by the program after the send,
    // a bell or a refusal is the program's too: those keys take its way.
    if (!SerialConnection.connected() || SerialConnection.EchoKeyboard || e.Value < 0) return false;
    const std::optional<std::string> bytes = keyLineBytes(e.Value, e, KeyKindOf(e));
    if (!bytes) return false;
    s_SerialSendString(*bytes);
    return true;
}

void HandleKey(int64_t k, zel::emulation::KeyKind kind) {
    if (!SerialConnection.connected()) {
        SystemBeep();
        return;
    }
    if (k < 0) return;
    std::optional<std::string> bytes = keyLineBytes(k, CurrentEvent, kind);
    if (!bytes) {
        // The port's character set has no such character: nothing goes out.
        zel::logLine("HandleKey: Character " + std::to_string(k) + " not in the character set, not sent.");
        SystemBeep();
        return;
    }
    // A key the full send queue refused is not echoed either.
    if (!s_SerialSendString(*bytes)) return;
    if (!SerialConnection.EchoKeyboard) return;
    if (SerialConnection.DumpPrinter) copyToPrinter(k);
    if (KeyIsEchoed(k)) echo(k);
}
