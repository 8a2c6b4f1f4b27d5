#include "program/KeyHandling.h"

#include "auxwindows/Printer.h"
#include "platform/Utf8.h"
#include "program/TerminalWindow.h"
#include "runtime/text/Text.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"
#include "serial/controller/SerialConnection.h"
#include "serial/controller/SerialLine.h"
#include "events/InputEvents.h"
#include "serial/decoder/AnsiKeys.h"
#include "serial/decoder/Emulations.h"
#include "serial/decoder/TerminalDecoderState.h"
#include "serial/device/TamSerialPort.h"

namespace {

constexpr int64_t kBackspace = 8;
constexpr int64_t kLineFeed = 10;
constexpr int64_t kFormFeed = 12;
constexpr int64_t kReturn = 13;
constexpr int64_t kEscape = 27;
constexpr int64_t kSpace = 32;
constexpr int64_t kControlToLetter = 64;

// The UTF-8 of code k; beyond Unicode (or a surrogate) it is U+FFFD.
std::string characterOf(int64_t k) {
    return zel::utf8::encode(k > zel::utf8::kMaxCodePoint ? zel::utf8::kReplacement : static_cast<char32_t>(k));
}

void copyToPrinter(int64_t k) {
    std::atomic<bool>& lastWasCR = TerminalDecoderState.LastWasCR;
    const std::string copy = KeyPrinterCopy(k, lastWasCR, SerialConnection.IgnoreCRLF);
    // p_PrinterAppend marks the printer changed; the dropped line feed does not.
    if (!copy.empty()) p_PrinterAppend(copy);
    lastWasCR = k == kReturn;
}

void echo(int64_t k) {
    const uint8_t w = TerminalWindow();
    const bool cursor = SerialConnection.CursorDuringOutput;
    if (cursor) t_CursorOff(w);
    const uint8_t colour = t_GetColor(w);
    t_Color(w, kEchoColour);
    t_Print(w, characterOf(k));
    t_Color(w, t_ColorByte{colour});
    if (cursor) t_CursorOn(w);
}

} // namespace

std::string KeyPrinterCopy(int64_t k, bool lastWasCR, bool ignoreCRLF) {
    if (k == kLineFeed) return lastWasCR && ignoreCRLF ? "" : "{LF}";
    if (k == kReturn) return std::string(1, static_cast<char>(kReturn));
    if (k == kEscape) return "{Esc}";
    if (k >= 0 && k < kSpace) return std::string("{Ctrl-") + static_cast<char>(k + kControlToLetter) + "}";
    return std::string(1, static_cast<char>(k & 0xFF));
}

bool KeyIsEchoed(int64_t k) {
    return k >= kSpace || k == kBackspace || k == kLineFeed || k == kFormFeed || k == kReturn;
}

namespace {

// What key k sends: in the ANSI/VT100 emulation the cursor, editing and
// function keys send xterm's sequences (the key just taken is CurrentEvent),
// everything else its character.
std::string bytesOf(int64_t k) {
    const TamSerialPortPtr port = SerialConnection.Port();
    if (port && port->terminalEmulation() == TerminalNames[kAnsiEmulation] && CurrentEvent.Value == k) {
        const t_AnsiKeyPress press{k, CurrentEvent.Index, CurrentEvent.CursorKeyPressed, CurrentEvent.FunctionKeyPressed,
                                   CurrentEvent.OptionPressed};
        if (auto bytes = AnsiKeyBytes(press, TerminalDecoderState.Ansi.ApplicationCursorKeys.load())) return *bytes;
    }
    return characterOf(k);
}

} // namespace

void HandleKey(int64_t k) {
    if (!SerialConnection.connected()) {
        t_SystemBeep();
        return;
    }
    if (k < 0) return;
    // A key the full send queue refused is not echoed either.
    if (!s_SerialSendString(bytesOf(k))) return;
    if (!SerialConnection.EchoKeyboard) return;
    if (SerialConnection.DumpPrinter) copyToPrinter(k);
    if (KeyIsEchoed(k)) echo(k);
}
