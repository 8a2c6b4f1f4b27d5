#include "runtime/windows/InitWindow.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"
#include "runtime/windows/WindowChanges.h"

#include <charconv>
#include <cstdio>

using zel::logLine;

std::string t_Hex8(int64_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(static_cast<uint32_t>(value)));
    return buf;
}

std::string t_Kilobytes(int64_t bytes) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(bytes) / 1024.0,
                                   std::chars_format::fixed);
    std::string s(buf, ec == std::errc() ? end : buf);
    const auto dot = s.find('.');
    if (dot == std::string::npos) return s + ".00";
    s.resize(std::min(s.size(), dot + 3));
    while (s.size() < dot + 3) s += '0';
    return s;
}

namespace {

// A negative result means the block would start below address 0.
int64_t blockStart(int64_t top, int64_t bytes) {
    const int64_t start = top - bytes + 1;
    if (start < 0) return start;
    return static_cast<int64_t>(static_cast<uint32_t>(start) & kBlockAlignMask);
}

bool supportedDepth(int64_t d) { return d == 1 || d == 4 || d == 8 || d == 16 || d == 24 || d == 32; }

int64_t pictureBytes(int64_t depth, int64_t width, int64_t height) {
    if (depth == 1) return width * height / 8;
    if (depth == 4) return width * height / 2;
    return height * depth * width / 8;
}

std::string bundleTitle() {
    std::string path = zel::platform().bundlePath();
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (name.size() > 4) {
        std::string tail = name.substr(name.size() - 4);
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".app") name.resize(name.size() - 4);
    }
    return name;
}

// Removes window n's blocks from the run and shifts everything below them up.
void deleteBlocks(uint8_t n, const std::string& P) {
    t_Window& w = WindowTable[n];
    w.Initialized = false;
    const int64_t E = w.MemoryEnd;
    int64_t size = w.MemoryEnd - w.MemoryStart + 1;
    logLine(P + " high memory = $" + t_Hex8(E) + ", graphic block size to delete = $" + t_Hex8(size) + ".");
    if (w.TextMemoryStart >= 0) {
        const int64_t t = w.TextMemoryEnd - w.TextMemoryStart + 1;
        logLine(P + " high memory = $" + t_Hex8(E) + ", text block size to delete = $" + t_Hex8(t) + ".");
        size += t;
    }
    auto moveUp = [&](const char* what, int m, int64_t start, int64_t end) {
        logLine(P + " moving " + what + " block for win #" + std::to_string(m) + "$" + t_Hex8(start) + "..." +
                t_Hex8(end) + " to" + "$" + t_Hex8(start + size) + "..." + t_Hex8(end + size));
        t_MoveMemory(start, start + size, end - start + 1);
    };
    for (int m = 0; m < 8; ++m) {
        t_Window& o = WindowTable[m];
        if (!o.Initialized || o.MemoryStart >= E) continue;
        moveUp("graphic", m, o.MemoryStart, o.MemoryEnd);
        if (o.TextMemoryStart >= 0) {
            if (o.TextMemoryStart < E) moveUp("text", m, o.TextMemoryStart, o.TextMemoryEnd);
            o.TextMemoryStart += size;
            o.TextMemoryEnd += size;
        }
        o.MemoryStart += size;
        o.MemoryEnd += size;
    }
    HighMemory += size;
}

} // namespace

void t_InitWindow(uint8_t n, int64_t bitDepth, bool autoUpdate, int64_t width, int64_t height,
                  int64_t borderWidth, int64_t borderHeight, const t_Font& font, bool titleVisible) {
    if (n > 7) {
        logLine("t_InitWindow: Window is not a graphic window.");
        return;
    }
    const std::string P = "t_InitWindow: GraphicWindow #" + std::to_string(n);
    logLine(P + " Start.");
    t_WaitForRuntime();
    uint8_t none = kNoWindow;
    DefaultWindow.compare_exchange_strong(none, n);

    static std::atomic<bool> autoUpdateStarted{false};
    if (auto start = runtimeHooks().startAutoUpdate; start && !autoUpdateStarted.exchange(true)) start();

    int64_t g = 0, columns = -1, lines = -1, textBytes = 0;
    auto refuseText = [&](int64_t avail) {
        logLine(P + " has not enough text-video-memory (" + std::to_string(avail / 1024) + "K available).");
        logLine("t_InitWindow: Displaying " + std::to_string(width) + " x " + std::to_string(height) +
                " characters needs " + t_Kilobytes(textBytes) + "K text-video-memory.");
    };
    {
        RuntimeGuard guard;
        if (WindowTable[n].Initialized) deleteBlocks(n, P);

        const int64_t avail = HighMemory - kReservedLowMemory;
        if (width < 32 || width > 8192) {
            logLine(P + " cannot display " + std::to_string(width) + " horizontal pixel.");
            width = 1280;
        }
        if (height < 32 || height > 8192) {
            logLine(P + " cannot display " + std::to_string(height) + " vertical pixel.");
            height = 800;
        }
        if (!supportedDepth(bitDepth)) {
            logLine(P + " unsupported " + std::to_string(bitDepth) + " bit depth.");
            return;
        }
        if (bitDepth == 4 && width % 4 != 0) {
            logLine(P + " width with 4 bit depth must be a multiple of 4.");
            width = ((width + 1) / 4) * 4;
        }
        if (bitDepth == 1 && width % 8 != 0) {
            logLine(P + " width with 1 bit depth must be a multiple of 8.");
            width = ((width + 7) / 8) * 8;
        }
        g = pictureBytes(bitDepth, width, height);
        if (g > avail) {
            const std::string X = bitDepth == 1   ? " pixel x 1 bit needs "
                                  : bitDepth == 4 ? " pixel x 4 bit needs "
                                                  : " pixel x " + std::to_string(bitDepth) + " bit needs ";
            logLine(P + " has not enough graphic-video-memory (" + std::to_string(avail / 1024) + "K available).");
            logLine("t_InitWindow: Displaying " + std::to_string(width) + " x " + std::to_string(height) + X +
                    t_Kilobytes(g) + "K video-memory.");
            return;
        }
        if (font.present()) {
            if (font.Width <= 0 || font.Height <= 0) {
                logLine(P + " font has no cell size.");
                return;
            }
            columns = width / font.Width;
            lines = height / font.Height;
            textBytes = columns * lines * 2;
            if (textBytes > avail) {
                refuseText(avail);
                return;
            }
        }
    }

    // Platform work happens without the lock.
    if (!titleVisible) {
        t_WindowTitleVisible(n, false);
        logLine(P + " title will be invisible.");
    }
    if (borderWidth < 0) borderWidth = t_WindowPos(n, 15) - width;
    if (borderHeight < 0) borderHeight = t_WindowPos(n, 16) - height;
    const int64_t titleBar = TitleBarHeight();

    {
        RuntimeGuard guard;
        // Another initialisation may have allocated while the lock was free.
        const int64_t avail = HighMemory - kReservedLowMemory;
        if (g > avail) {
            logLine(P + " has not enough graphic-video-memory (" + std::to_string(avail / 1024) + "K available).");
            return;
        }
        if (textBytes > 0 && blockStart(blockStart(HighMemory, g) - 1, textBytes) < 0) {
            refuseText(avail);
            return;
        }
        t_Window& w = WindowTable[n];
        w.UpdateStarted = 0;
        w.UpdateFinished = 0;
        w.VerticalBlank = true;
        w.IgnoreEvents = false;
        w.RefreshRate = 30;
        w.AutoUpdate = autoUpdate;
        w.QuickUpdate = true;
        w.ScrollLock = false;
        w.BitDepth = bitDepth;
        w.Width = width;
        w.Height = height;
        w.BorderWidth = borderWidth;
        w.BorderHeight = borderHeight;
        w.TitleHeight = titleVisible ? titleBar : 0;
        w.RGBColor = t_PaletteColor(0);
        w.RGBColorBorder = t_PaletteColor(5);
        w.DrawingMode = 0;
        w.PositionX = 0;
        w.PositionY = 0;

        w.MemoryStart = blockStart(HighMemory, g);
        w.MemoryEnd = HighMemory;
        HighMemory = w.MemoryStart - 1;
        logLine(P + " = " + std::to_string(width) + " x " + std::to_string(height) + " pixel x " +
                std::to_string(bitDepth) + " bit = " + t_Kilobytes(g) + "K video-memory = $" +
                t_Hex8(w.MemoryStart) + ".");

        w.TextWidth = columns;
        w.TextHeight = lines;
        w.TextFirstColumn = 1;
        w.TextLastColumn = w.TextWidth;
        w.TextFirstLine = 1;
        w.TextLastLine = w.TextHeight;
        w.TextHpos = 1;
        w.TextVpos = 1;
        w.TextColor = 0xC0;
        w.LoResOffsetX = 0;
        w.LoResOffsetY = 0;
        w.LoResMode = 0;
        if (textBytes == 0) {
            w.TextMemoryStart = w.TextMemoryEnd = -1;
        } else {
            w.TextMemoryStart = blockStart(HighMemory, textBytes);
            w.TextMemoryEnd = HighMemory;
            HighMemory = w.TextMemoryStart - 1;
        }
    }

    zel::ViewRef view = t_ViewOf(n);
    if (!view) {
        RuntimeGuard guard;
        WindowTable[n].Initialized = false;
        WindowTable[n].Font = EmptyFont;
        logLine(P + " could not be initialized, resource undefined.");
        logLine(P + " End.");
        return;
    }
    zel::WindowRef window = t_PlatformWindowOf(n);
    bool hasText;
    {
        RuntimeGuard guard;
        t_Window& w = WindowTable[n];
        w.Initialized = true;
        w.View = view;
        w.Window = window;
        w.Font = font;
        hasText = w.TextMemoryStart >= 0;
        t_ClearWindowMemory(n);  // also marks the new size and depth as changed
    }
    t_WindowTitle(n, bundleTitle() + (hasText ? "" : "-Grafik"));
    t_WindowSize(n, -1, -1, width, height);
    const t_RGBColor border = t_PaletteColor(5);
    zel::onMain([window, border] {
        zel::platform().setBackgroundColor(window, zel::RGBA{border.Alpha, border.Red, border.Green, border.Blue});
    });
    logLine(P + " End.");
}
