// SPDX-License-Identifier: GPL-3.0-or-later
#include "auxwindows/Printer.h"

#include "platform/Hex.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/ProgramWake.h"
#include "platform/Threads.h"
#include "platform/Time.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <chrono>
#include <mutex>

std::atomic<bool> PrinterDirty{false};
std::atomic<int64_t> PrinterLastUpdate{0};
std::atomic<bool> PrinterAutoUpdateRunning{false};

namespace {

constexpr int kPrinter = zel::kVirtualPrinterWindow;
constexpr int kRulerWidth = 160;
constexpr int64_t kRefreshGapMs = 101;
constexpr int64_t kWorkerSleepNs = 10'000'000;

// The buffer is shared by the decoder (main thread), the keyboard echo
// (program thread) and the worker; appends, reads and clearing never overlap.
std::mutex& bufferMutex() {
    static std::mutex m;
    return m;
}
std::string& buffer() {
    static std::string bytes;
    return bytes;
}

std::mutex& rulerMutex() {
    static std::mutex m;
    return m;
}
std::string rulerText;
PrinterRulerView* rulerView = nullptr;

bool hasPrinterView() { return zel::platform().hasTextView(kPrinter); }

// Counts the emptyings of the buffer. A refresh shows its copy only when no
// clearing came between the copy and the moment the view is set.
std::atomic<uint64_t> bufferGeneration{0};

void emptyBuffer() {
    std::lock_guard lock(bufferMutex());
    buffer().clear();
    ++bufferGeneration;
}

struct Snapshot {
    std::string bytes;
    uint64_t generation;
};
Snapshot snapshot() {
    std::lock_guard lock(bufferMutex());
    return {buffer(), bufferGeneration.load()};
}

// ESC, four bytes and GS, five places on from the ESC: one character.
constexpr uint8_t kEscape = 27, kGroupSeparator = 29;
constexpr size_t kEscapeLength = 6;

bool escapeAt(std::string_view bytes, size_t i) {
    return static_cast<uint8_t>(bytes[i]) == kEscape && bytes.size() - i >= kEscapeLength &&
           static_cast<uint8_t>(bytes[i + kEscapeLength - 1]) == kGroupSeparator;
}

// The code point of the four bytes after the ESC; a byte that is no digit counts 0.
char32_t escapedCode(std::string_view bytes, size_t i) {
    char32_t code = 0;
    for (size_t k = 1; k <= 4; ++k)
        code = code * 16 + static_cast<char32_t>(std::max(0, zel::HexValues[static_cast<uint8_t>(bytes[i + k])]));
    return code;
}

bool hexDigitsAfter(std::string_view bytes, size_t i) {
    for (size_t k = 1; k <= 4; ++k)
        if (zel::HexValues[static_cast<uint8_t>(bytes[i + k])] < 0) return false;
    return true;
}

// Valid UTF-8 stays as it is, except that escapes of four hexadecimal digits
// become their characters (the escape's bytes are all ASCII, so cutting them
// out cannot split a character).
std::string decodeEscapes(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    size_t copied = 0;
    for (size_t i = bytes.find(static_cast<char>(kEscape)); i != std::string_view::npos;
         i = bytes.find(static_cast<char>(kEscape), i)) {
        if (!escapeAt(bytes, i) || !hexDigitsAfter(bytes, i)) {
            ++i;
            continue;
        }
        text.append(bytes.substr(copied, i - copied));
        zel::utf8::appendCodePoint(text, escapedCode(bytes, i));
        i += kEscapeLength;
        copied = i;
    }
    text.append(bytes.substr(copied));
    return text;
}

// Shows a refresh's text unless the buffer was emptied since its copy.
void showRefresh(const std::string& text, uint64_t generation) {
    zel::onMain([&] {
        if (bufferGeneration.load() != generation) return;
        p_SetPrinter(text);
    });
}

}  // namespace

namespace zel::auxwindows {
void InstallRulerView(PrinterRulerView* view) {
    std::lock_guard lock(rulerMutex());
    rulerView = view;
}
}  // namespace zel::auxwindows

std::string PrinterRulerText() {
    std::lock_guard lock(rulerMutex());
    return rulerText;
}

namespace zel::auxwindows {
std::string RulerText(int width) {
    std::string ruler;
    for (int p = 1; p <= width; ++p) {
        if (p == 1)
            ruler += 'L';
        else if (p == width)
            ruler += 'R';
        else if (p % 10 == 5)
            ruler += '!';
        else if (p % 10 == 0)
            ruler += static_cast<char>('0' + (p / 10) % 10);
        else
            ruler += '.';
    }
    return ruler;
}
}  // namespace zel::auxwindows

void p_SetRuler(const std::string& text) {
    zel::onMain([&] {
        if (!hasPrinterView()) {
            zel::logLine("p_SetRuler: Virtual printer window is nil, resource undefined.");
            return;
        }
        std::lock_guard lock(rulerMutex());
        rulerText = text;
        if (rulerView) rulerView->showRuler(text);
    });
}

void p_SetPrinter(const std::string& text) {
    zel::onMain([&] {
        if (!hasPrinterView()) {
            zel::logLine("p_SetPrinter: Virtual printer window is nil, resource undefined.");
            return;
        }
        zel::platform().setText(kPrinter, text);
        zel::platform().redrawTextView(kPrinter);
    });
}

void p_InitPrinter() {
    if (!zel::onMain(hasPrinterView)) {
        zel::logLine("p_InitPrinter: Virtual printer window is nil, resource undefined.");
        return;
    }
    zel::onMain([] {
        p_SetRuler(zel::auxwindows::RulerText(kRulerWidth));
        zel::platform().setText(kPrinter, "");
        zel::platform().redrawTextView(kPrinter);
        emptyBuffer();
    });
    zel::auxwindows::StartPrinterWorker();
}

namespace {

// Never destroyed: an idle worker still waits on it while the process exits.
zel::WakeSignal& printerWake() {
    static auto* wake = new zel::WakeSignal;
    return *wake;
}

void waitForText() {
    if (PrinterDirty) {
        zel::sleepNanoseconds(kWorkerSleepNs);  // a refresh is due within its gap
        return;
    }
    // An idle worker waits for new text or a stop, and costs nothing meanwhile.
    printerWake().waitFor([] { return PrinterDirty.load() || !PrinterAutoUpdateRunning.load(); });
}

}  // namespace

namespace zel::auxwindows {
void StartPrinterWorker() {
    if (!PrinterAutoUpdateRunning.exchange(true)) zel::startbackgroundprocess(p_PrinterAutoUpdateProcess);
}

void StopPrinterWorker() {
    PrinterAutoUpdateRunning = false;
    printerWake().signal();
}

void PrinterAppend(std::string_view bytes) {
    {
        std::lock_guard lock(bufferMutex());
        buffer().append(bytes);
    }
    // Set before the signal, so that a worker about to wait cannot miss it.
    PrinterDirty = true;
    printerWake().signal();
}

void ClearPrinter() {
    emptyBuffer();
    zel::onMain([] {
        if (!hasPrinterView()) return;
        zel::platform().setText(kPrinter, "");
        zel::platform().redrawTextView(kPrinter);
    });
}

std::string PrinterContents() {
    std::lock_guard lock(bufferMutex());
    return buffer();
}

bool PrinterRefresh(int64_t nowMs) {
    if (!PrinterDirty || nowMs - PrinterLastUpdate < kRefreshGapMs) return false;
    // Cleared before the read: bytes appended meanwhile mark it again.
    PrinterDirty = false;
    const Snapshot copy = snapshot();
    showRefresh(PrinterBufferText(copy.bytes), copy.generation);
    PrinterLastUpdate = nowMs;
    return true;
}
}  // namespace zel::auxwindows

void p_PrinterAutoUpdateProcess() {
    const int64_t number = zel::currentThreadNumber();
    zel::logLine("p_PrinterAutoUpdateProcess: Start as thread #" + std::to_string(number));
    if (number >= 3) zel::nameCurrentThread("p_PrinterAutoUpdate");
    PrinterAutoUpdateRunning = true;
    for (;;) {
        zel::auxwindows::PrinterRefresh(zel::absoluteMilliseconds());
        waitForText();
        if (!PrinterAutoUpdateRunning) {
            zel::logLine("p_PrinterAutoUpdateProcess: End.");
            return;
        }
    }
}

bool IsValidUtf8(std::string_view bytes) { return zel::utf8::isValid(bytes); }

std::string TextToString(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        if (escapeAt(bytes, i)) {
            zel::utf8::appendCodePoint(text, escapedCode(bytes, i));
            i += kEscapeLength;
        } else {
            zel::utf8::appendLatin1(text, static_cast<uint8_t>(bytes[i++]));
        }
    }
    return text;
}

std::string PrinterBufferText(std::string_view bytes) {
    return IsValidUtf8(bytes) ? decodeEscapes(bytes) : TextToString(bytes);
}
