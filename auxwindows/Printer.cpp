#include "auxwindows/Printer.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Threads.h"
#include "platform/Time.h"

#include <algorithm>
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

void appendUtf8(std::string& out, uint32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

void p_InstallRulerView(PrinterRulerView* view) {
    std::lock_guard lock(rulerMutex());
    rulerView = view;
}

std::string PrinterRulerText() {
    std::lock_guard lock(rulerMutex());
    return rulerText;
}

std::string p_RulerText(int width) {
    std::string ruler;
    for (int p = 1; p <= width; ++p) {
        if (p == 1) ruler += 'L';
        else if (p == width) ruler += 'R';
        else if (p % 10 == 5) ruler += '!';
        else if (p % 10 == 0) ruler += static_cast<char>('0' + (p / 10) % 10);
        else ruler += '.';
    }
    return ruler;
}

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
        p_SetRuler(p_RulerText(kRulerWidth));
        zel::platform().setText(kPrinter, "");
        zel::platform().redrawTextView(kPrinter);
        std::lock_guard lock(bufferMutex());
        buffer().clear();
    });
    p_StartPrinterWorker();
}

void p_StartPrinterWorker() {
    if (!PrinterAutoUpdateRunning.exchange(true)) zel::startbackgroundprocess(p_PrinterAutoUpdateProcess);
}

void p_PrinterAppend(std::string_view bytes) {
    {
        std::lock_guard lock(bufferMutex());
        buffer().append(bytes);
    }
    PrinterDirty = true;
}

void p_ClearPrinter() {
    {
        std::lock_guard lock(bufferMutex());
        buffer().clear();
    }
    zel::onMain([] {
        if (!hasPrinterView()) return;
        zel::platform().setText(kPrinter, "");
        zel::platform().redrawTextView(kPrinter);
    });
}

std::string p_PrinterContents() {
    std::lock_guard lock(bufferMutex());
    return buffer();
}

bool p_PrinterRefresh(int64_t nowMs) {
    if (!PrinterDirty || nowMs - PrinterLastUpdate < kRefreshGapMs) return false;
    // Cleared before the read: bytes appended meanwhile mark it again.
    PrinterDirty = false;
    p_SetPrinter(PrinterBufferText(p_PrinterContents()));
    PrinterLastUpdate = nowMs;
    return true;
}

void p_PrinterAutoUpdateProcess() {
    const int64_t number = zel::currentThreadNumber();
    zel::logLine("p_PrinterAutoUpdateProcess: Start as thread #" + std::to_string(number));
    if (number >= 3) zel::nameCurrentThread("p_PrinterAutoUpdate");
    PrinterAutoUpdateRunning = true;
    for (;;) {
        p_PrinterRefresh(zel::absoluteMilliseconds());
        zel::sleepNanoseconds(kWorkerSleepNs);
        if (!PrinterAutoUpdateRunning) {
            zel::logLine("p_PrinterAutoUpdateProcess: End.");
            return;
        }
    }
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t c;
        if (b >= 0xC2 && b <= 0xDF) length = 2, c = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF) length = 3, c = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4) length = 4, c = b & 0x07;
        else return false;
        if (i + length > n) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string TextToString(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    std::string text;
    text.reserve(n);
    size_t i = 0;
    while (i < n) {
        if (s[i] == 27 && i + 5 < n && s[i + 5] == 29) {
            uint32_t code = 0;
            for (size_t k = 1; k <= 4; ++k) code = code * 16 + static_cast<uint32_t>(std::max(0, zel::HexValues[s[i + k]]));
            appendUtf8(text, code);
            i += 6;
        } else {
            appendUtf8(text, s[i]);
            ++i;
        }
    }
    return text;
}

std::string PrinterBufferText(std::string_view bytes) {
    return IsValidUtf8(bytes) ? std::string(bytes) : TextToString(bytes);
}
