// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/InitWindow.h"

#include "platform/Hex.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "runtime/windows/Geometry.h"
#include "runtime/windows/VideoMemory.h"
#include "runtime/windows/WindowChanges.h"

#include <atomic>
#include <charconv>
#include <cstdio>

using zel::logLine;
using enum zel::windows::WindowPosCode;
using zel::Hex8;
using zel::Kilobytes;

namespace {
// What the text layer above keeps per window beyond the record (tab stops, a
// kept cursor and screen) goes with a new window; it installs the reset.
void (*screenStateReset)(uint8_t n) = nullptr;
}  // namespace

namespace zel::windows {
// Holds one callback: a second call replaces the first, and null switches the reset off. The
// pointer is plain and unsynchronised, and allocateBlocks reads it under the runtime lock.
void InstallScreenStateReset(void (*reset)(uint8_t n)) { screenStateReset = reset; }
}  // namespace zel::windows

namespace {

// A negative result means the block would start below address 0.
int64_t blockStart(int64_t top, int64_t bytes) {
    // Both ends of a block are inclusive, hence the + 1. With top $FFFFFF, a 1280 x 800 x 32 bit
    // picture of 4096000 bytes starts at $C18000.
    const int64_t start = top - bytes + 1;
    // Has to return before the cast below, which would wrap a negative start into a large positive
    // address and hide the failure from the caller.
    if (start < 0) return start;
    // The mask clears bits 0 to 9 and bit 11, so the start moves down by at most 1023 + 2048 =
    // 3071 bytes and the block may be longer than requested.
    return static_cast<int64_t>(static_cast<uint32_t>(start) & kBlockAlignMask);
}

// Every depth accepted here also has a case in t_ClearWindowMemory; a new one needs both, and a
// matching size from pictureBytes.
bool supportedDepth(int64_t d) { return d == 1 || d == 4 || d == 8 || d == 16 || d == 24 || d == 32; }

// The divisions round down, so a 1 bit picture needs width * height to be a multiple of 8 to be
// fully covered. 1280 x 800 gives 128000 bytes at 1 bit, 512000 at 4 bit and 4096000 at 32 bit.
int64_t pictureBytes(int64_t depth, int64_t width, int64_t height) {
    if (depth == 1) return width * height / 8;
    if (depth == 4) return width * height / 2;
    return height * depth * width / 8;
}

// Takes the last path component and drops a trailing ".app" in any letter case, so
// "/Applications/Demo.APP" gives "Demo". A name of four characters or fewer is kept whole.
std::string bundleTitle() {
    std::string path = zel::platform().bundlePath();
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (name.size() > 4) {
        std::string tail = name.substr(name.size() - 4);
        // std::tolower is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes, hence the cast to unsigned char.
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".app") name.resize(name.size() - 4);
    }
    return name;
}

// Removes window n's blocks from the run and shifts everything below them up.
void deleteBlocks(uint8_t n, const std::string& P) {
    t_Window& w = WindowTable[n];
    // Cleared first so that the loop below skips this window: its own start also lies below E and
    // it would otherwise be shifted with the rest.
    w.Initialized = false;
    const int64_t E = w.MemoryEnd;
    int64_t size = w.MemoryEnd - w.MemoryStart + 1;
    logLine(P + " high memory = $" + Hex8(E) + ", graphic block size to delete = $" + Hex8(size) + ".");
    if (w.TextMemoryStart >= 0) {
        const int64_t t = w.TextMemoryEnd - w.TextMemoryStart + 1;
        logLine(P + " high memory = $" + Hex8(E) + ", text block size to delete = $" + Hex8(t) + ".");
        // The text block was given out directly below the picture block, so both leave a single
        // gap, and everything lower shifts by their combined length.
        size += t;
    }
    // Moves the bytes only; the loop adjusts the addresses in the record afterwards, because the
    // move still needs the old ones.
    auto moveUp = [&](const char* what, int m, int64_t start, int64_t end) {
        logLine(P + " moving " + what + " block for win #" + std::to_string(m) + "$" + Hex8(start) + "..." + Hex8(end) +
                " to" + "$" + Hex8(start + size) + "..." + Hex8(end + size));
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
    // Raised directly and not through LowerHighMemory, so LowestHighMemory keeps its low mark.
    HighMemory += size;
    // The space is another window's now; nothing may reach it through this record.
    w.MemoryStart = w.MemoryEnd = -1;
    w.TextMemoryStart = w.TextMemoryEnd = -1;
    w.Cells.release();
}

// One initialisation as it goes through its stages: the request, corrected
// where it can be, and the sizes worked out from it.
struct InitRequest {
    uint8_t n;
    std::string P;  // the log lines' prefix
    int64_t bitDepth;
    bool autoUpdate;
    int64_t width, height, borderWidth, borderHeight;
    // A reference to the caller's font, so a request must not outlive the t_InitWindow call that
    // built it.
    const t_Font& font;
    bool titleVisible;
    int64_t titleBar = 0;
    int64_t g = 0;  // bytes of the picture block
    // These values stay when the request has no font: the record then gets a text size of -1 x -1
    // and no text block.
    int64_t columns = -1, lines = -1, textBytes = 0;
};

void refuseGraphic(const InitRequest& r, int64_t avail) {
    const std::string X = r.bitDepth == 1   ? " pixel x 1 bit needs "
                          : r.bitDepth == 4 ? " pixel x 4 bit needs "
                                            : " pixel x " + std::to_string(r.bitDepth) + " bit needs ";
    logLine(r.P + " has not enough graphic-video-memory (" + std::to_string(avail / 1024) + "K available).");
    logLine("t_InitWindow: Displaying " + std::to_string(r.width) + " x " + std::to_string(r.height) + X +
            Kilobytes(r.g) + "K video-memory.");
}

void refuseText(const InitRequest& r, int64_t avail) {
    logLine(r.P + " has not enough text-video-memory (" + std::to_string(avail / 1024) + "K available).");
    logLine("t_InitWindow: Displaying " + std::to_string(r.width) + " x " + std::to_string(r.height) +
            " characters needs " + Kilobytes(r.textBytes) + "K text-video-memory.");
}

// 1. The first window initialised is the default one; the auto-update starts once.
void registerWindow(const InitRequest& r) {
    logLine(r.P + " Start.");
    // Must come before the window table is touched, since t_InitMemory refills it with blank
    // records.
    zel::windows::WaitForRuntime();
    uint8_t none = kNoWindow;
    // Succeeds only while DefaultWindow is still kNoWindow, so later windows never replace the
    // first.
    DefaultWindow.compare_exchange_strong(none, r.n);
    static std::atomic<bool> autoUpdateStarted{false};
    // The hook is tested before the flag is set, so an initialisation that finds no hook installed
    // does not use up the single start.
    if (auto start = runtimeHooks().startAutoUpdate; start && !autoUpdateStarted.exchange(true)) start();
}

// 2. Frees the window's old blocks and corrects the size and depth; false
// when the request cannot be met.
bool checkRequest(InitRequest& r) {
    RuntimeGuard guard;
    // Freeing first lets the window's old space count towards avail. It also means that a refusal
    // further down leaves the window uninitialised, with its former blocks gone.
    if (WindowTable[r.n].Initialized) deleteBlocks(r.n, r.P);

    // The lowest 65536 bytes are held back. With no window allocated this gives 16777215 - 65536 =
    // 16711679 bytes.
    const int64_t avail = HighMemory - kReservedLowMemory;
    if (r.width < 32 || r.width > 8192) {
        logLine(r.P + " cannot display " + std::to_string(r.width) + " horizontal pixel.");
        r.width = 1280;
    }
    if (r.height < 32 || r.height > 8192) {
        logLine(r.P + " cannot display " + std::to_string(r.height) + " vertical pixel.");
        r.height = 800;
    }
    if (!supportedDepth(r.bitDepth)) {
        logLine(r.P + " unsupported " + std::to_string(r.bitDepth) + " bit depth.");
        return false;
    }
    if (r.bitDepth == 4 && r.width % 4 != 0) {
        logLine(r.P + " width with 4 bit depth must be a multiple of 4.");
        r.width = ((r.width + 1) / 4) * 4;
    }
    if (r.bitDepth == 1 && r.width % 8 != 0) {
        logLine(r.P + " width with 1 bit depth must be a multiple of 8.");
        // Rounds up to whole bytes per row: a width of 100 becomes 107 / 8 * 8 = 104.
        r.width = ((r.width + 7) / 8) * 8;
    }
    // Worked out after the corrections above, so the block fits the width and height that go into
    // the record.
    r.g = pictureBytes(r.bitDepth, r.width, r.height);
    if (r.g > avail) {
        refuseGraphic(r, avail);
        return false;
    }
    return true;
}

// 3. What the desktop decides: the title bar and, when not given, the borders.
// Platform work happens without the lock.
void askTheDesktop(InitRequest& r) {
    if (!r.titleVisible) {
        t_WindowTitleVisible(r.n, false);
        logLine(r.P + " title will be invisible.");
    }
    // A negative border means "not given": it becomes what the screen has beyond the picture,
    // using the corrected width. A screen width of 1920 and a picture of 1280 give 640.
    if (r.borderWidth < 0) r.borderWidth = t_WindowPos(r.n, kWindowPosScreenWidth) - r.width;
    if (r.borderHeight < 0) r.borderHeight = t_WindowPos(r.n, kWindowPosScreenHeight) - r.height;
    r.titleBar = TitleBarHeight();
}

// 4. Allocates the picture block and the text block below it and sets up the
// record; false when the memory is not there (any longer).
bool allocateBlocks(InitRequest& r) {
    RuntimeGuard guard;
    // Another initialisation may have allocated while the lock was free.
    const int64_t avail = HighMemory - kReservedLowMemory;
    if (r.g > avail) {
        refuseGraphic(r, avail);
        return false;
    }
    if (r.font.present()) {
        // Checked before the divisions below, which a zero cell size would break.
        if (r.font.Width <= 0 || r.font.Height <= 0) {
            logLine(r.P + " font has no cell size.");
            return false;
        }
        // Partial cells at the right and bottom edges are dropped. An 8 x 16 font on 1280 x 800
        // gives 160 columns and 50 lines.
        r.columns = r.width / r.font.Width;
        r.lines = r.height / r.font.Height;
        // Two bytes per cell, one in the character plane and one in the colour plane behind it:
        // 160 x 50 cells take 16000 bytes.
        r.textBytes = r.columns * r.lines * 2;
        // The text block goes below the picture block; it must not start below address 0.
        if (r.textBytes > avail || (r.textBytes > 0 && blockStart(blockStart(HighMemory, r.g) - 1, r.textBytes) < 0)) {
            refuseText(r, avail);
            return false;
        }
    }
    t_Window& w = WindowTable[r.n];
    w.UpdateStarted = 0;
    w.UpdateFinished = 0;
    w.VerticalBlank = true;
    w.IgnoreEvents = false;
    w.RefreshRate = 30;
    w.AutoUpdate = r.autoUpdate;
    w.QuickUpdate = true;
    w.ScrollLock = false;
    w.BitDepth = r.bitDepth;
    w.Width = r.width;
    w.Height = r.height;
    w.BorderWidth = r.borderWidth;
    w.BorderHeight = r.borderHeight;
    w.TitleHeight = r.titleVisible ? r.titleBar : 0;
    w.RGBColor = t_PaletteColor(0);
    w.RGBColorBorder = t_PaletteColor(5);
    w.DrawingMode = 0;
    w.PositionX = 0;
    w.PositionY = 0;

    w.MemoryStart = blockStart(HighMemory, r.g);
    w.MemoryEnd = HighMemory;
    // Has to precede the text block, which is placed from the HighMemory left here.
    LowerHighMemory(w.MemoryStart - 1);
    logLine(r.P + " = " + std::to_string(r.width) + " x " + std::to_string(r.height) + " pixel x " +
            std::to_string(r.bitDepth) + " bit = " + Kilobytes(r.g) + "K video-memory = $" + Hex8(w.MemoryStart) + ".");

    w.TextWidth = r.columns;
    w.TextHeight = r.lines;
    // Columns and lines count from 1 and both limits are inclusive, so the text window starts out
    // covering the whole screen.
    w.TextFirstColumn = 1;
    w.TextLastColumn = w.TextWidth;
    w.TextFirstLine = 1;
    w.TextLastLine = w.TextHeight;
    w.TextHpos = 1;
    w.TextVpos = 1;
    w.TextColor = 0xC0;
    w.TextRegionTop = w.TextRegionBottom = 0;
    w.TextPendingCommand = 0;
    w.TextWrapPending = false;
    w.TextRendition = w.TextCharHigh = w.TextCharMid = 0;
    w.Cells.release();
    if (screenStateReset) screenStateReset(r.n);
    w.LoResOffsetX = 0;
    w.LoResOffsetY = 0;
    w.LoResMode = 0;
    // Zero without a font, and also when one cell is larger than the picture. A start of -1 is
    // what hasText() and the other users read as "no text block".
    if (r.textBytes == 0) {
        w.TextMemoryStart = w.TextMemoryEnd = -1;
    } else {
        // Continuing the 1280 x 800 example, HighMemory is now $C17FFF; 16000 bytes would start at
        // $C14180, and the mask lowers that to $C14000.
        w.TextMemoryStart = blockStart(HighMemory, r.textBytes);
        w.TextMemoryEnd = HighMemory;
        LowerHighMemory(w.TextMemoryStart - 1);
    }
    return true;
}

// 5. Binds the record to its view and window and clears its memory; false
// (and the window left uninitialised) when it has no view.
bool bindToView(const InitRequest& r, zel::WindowRef& window, bool& hasText) {
    // Asks the main thread through zel::onMain, so it runs before the lock is taken: the main
    // thread needs that lock to render.
    zel::ViewRef view = t_ViewOf(r.n);
    if (!view) {
        RuntimeGuard guard;
        WindowTable[r.n].Initialized = false;
        WindowTable[r.n].Font = EmptyFont;
        logLine(r.P + " could not be initialized, resource undefined.");
        logLine(r.P + " End.");
        return false;
    }
    window = t_PlatformWindowOf(r.n);
    RuntimeGuard guard;
    t_Window& w = WindowTable[r.n];
    // Must be set before t_ClearWindowMemory, which returns without clearing for an uninitialised
    // window.
    w.Initialized = true;
    w.View = view;
    w.Window = window;
    w.Font = r.font;
    // Copied out under the lock so that showWindow need not read the record after the lock is
    // released.
    hasText = w.TextMemoryStart >= 0;
    t_ClearWindowMemory(r.n);  // also marks the new size and depth as changed
    return true;
}

// 6. The desktop window: title, size and border colour.
void showWindow(const InitRequest& r, zel::WindowRef window, bool hasText) {
    t_WindowTitle(r.n, bundleTitle() + (hasText ? "" : "-Grafik"));
    t_WindowSize(r.n, -1, -1, r.width, r.height);
    const t_RGBColor border = t_PaletteColor(5);
    // Window and colour are captured by value, so the main thread's work depends on neither this
    // stack frame nor the record.
    zel::onMain([window, border] {
        zel::platform().setBackgroundColor(window, zel::RGBA{border.Alpha, border.Red, border.Green, border.Blue});
    });
}

}  // namespace

namespace zel::windows {

namespace {
std::atomic<t_Font (*)(int64_t, int64_t)> faceLoader{nullptr};
}  // namespace

void InstallFaceLoader(t_Font (*load)(int64_t cellWidth, int64_t cellHeight)) { faceLoader.store(load); }

t_Font LoadFace(int64_t cellWidth, int64_t cellHeight) {
    // Read once, so the test and the call use the same pointer even if another thread installs a
    // loader in between.
    const auto load = faceLoader.load();
    return load ? load(cellWidth, cellHeight) : EmptyFont;
}

int64_t BlockBytesFor(int64_t bitDepth, int64_t width, int64_t height, int64_t columns, int64_t lines) {
    // Each block may start up to this much below its size (the alignment mask).
    constexpr int64_t kAlignmentSlack = 3071;
    // An upper bound, not the exact use: 1280 x 800 x 32 bit with 160 x 50 cells gives 4096000 +
    // 16000 + 6142 = 4118142 bytes.
    return pictureBytes(bitDepth, width, height) + columns * lines * 2 + 2 * kAlignmentSlack;
}

// Counts the window's own blocks as available, because ResizeBlocks frees them before allocating.
// It takes no lock itself, so the answer holds only while the caller has the runtime lock.
int64_t BlockBytesAvailable(uint8_t n) {
    if (n > 7) return 0;
    const t_Window& w = WindowTable[n];
    int64_t held = 0;
    if (w.Initialized) {
        held = w.MemoryEnd - w.MemoryStart + 1;
        if (w.TextMemoryStart >= 0) held += w.TextMemoryEnd - w.TextMemoryStart + 1;
    }
    return HighMemory - kReservedLowMemory + held;
}

// Unlike t_InitWindow, this refuses a bad size instead of correcting it, and makes every check
// before freeing anything, so false leaves the window as it was. On success the new blocks are not
// cleared, and the cursor and text window limits keep their old values.
bool ResizeBlocks(uint8_t n, int64_t width, int64_t height) {
    if (n > 7) return false;
    t_Window& w = WindowTable[n];
    if (!w.Initialized || !w.Font.present() || w.Font.Width <= 0 || w.Font.Height <= 0) return false;
    if (width < 32 || width > 8192 || height < 32 || height > 8192) return false;
    const int64_t columns = width / w.Font.Width, lines = height / w.Font.Height;
    // Includes the alignment slack of both blocks, so once this passes neither blockStart below
    // can reach into the reserved low memory.
    if (BlockBytesFor(w.BitDepth, width, height, columns, lines) > BlockBytesAvailable(n)) return false;
    const std::string P = "ResizeBlocks: GraphicWindow #" + std::to_string(n);
    deleteBlocks(n, P);
    const int64_t g = pictureBytes(w.BitDepth, width, height);
    w.MemoryStart = blockStart(HighMemory, g);
    w.MemoryEnd = HighMemory;
    LowerHighMemory(w.MemoryStart - 1);
    w.TextMemoryStart = blockStart(HighMemory, columns * lines * 2);
    w.TextMemoryEnd = HighMemory;
    LowerHighMemory(w.TextMemoryStart - 1);
    w.Width = width;
    w.Height = height;
    w.TextWidth = columns;
    w.TextHeight = lines;
    // deleteBlocks cleared the flag; font, view and window stayed in the record, so the window is
    // usable again without binding.
    w.Initialized = true;
    logLine(P + " = " + std::to_string(width) + " x " + std::to_string(height) + " pixel, " + std::to_string(columns) +
            " x " + std::to_string(lines) + " characters = $" + Hex8(w.MemoryStart) + ".");
    MarkWindowChanged(n);
    return true;
}

}  // namespace zel::windows

// Runs the stages in order and stops at the first that fails. Each stage takes the runtime lock
// for itself, and the caller must not hold it, because the desktop stages wait for the main
// thread.
void t_InitWindow(uint8_t n, int64_t bitDepth, bool autoUpdate, int64_t width, int64_t height, int64_t borderWidth,
                  int64_t borderHeight, const t_Font& font, bool titleVisible) {
    if (n > 7) {
        logLine("t_InitWindow: Window is not a graphic window.");
        return;
    }
    InitRequest r{n,           "t_InitWindow: GraphicWindow #" + std::to_string(n),
                  bitDepth,    autoUpdate,
                  width,       height,
                  borderWidth, borderHeight,
                  font,        titleVisible};
    registerWindow(r);
    if (!checkRequest(r)) return;
    // Needs the corrected size from checkRequest and supplies the borders and title height that
    // allocateBlocks records.
    askTheDesktop(r);
    if (!allocateBlocks(r)) return;
    zel::WindowRef window = nullptr;
    bool hasText = false;
    if (!bindToView(r, window, hasText)) return;
    showWindow(r, window, hasText);
    logLine(r.P + " End.");
}
