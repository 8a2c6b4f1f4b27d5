// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A random mix of text, graphics, memory and picture operations on window 0,
// driven by a byte string, run once with pictures allowed to lag and once
// drawn at once. Both runs must leave the same memory at every point where
// another operation could look at it. Shared by the equivalence test and its
// fuzz target; needs a desktop installed and this thread as the main thread.
#include "TestFonts.h"  // beside this file: the fuzzer includes it from another root
#include "render/Graphics.h"
#include "render/WindowImage.h"
#include "runtime/text/Text.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"
#include "runtime/windows/WindowSnapshot.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace zel::lazytest {

inline constexpr int64_t kDepths[] = {1, 4, 8, 16, 24, 32};

// Reads the driving bytes; past their end it yields zeros.
class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> data) : data_(data) {}
    uint8_t next() { return at_ < data_.size() ? data_[at_++] : 0; }
    int64_t below(int64_t n) { return n <= 0 ? 0 : next() % n; }
    bool done() const { return at_ >= data_.size(); }

private:
    std::span<const uint8_t> data_;
    size_t at_ = 0;
};

// The shape of window 0 a scenario starts with.
struct Shape {
    int64_t depth, glyphWidth, glyphHeight, columns, lines, spareX, spareY;
    bool printableOnly;
};

inline Shape shapeFrom(Bytes& in) {
    Shape s{};
    s.depth = kDepths[in.below(6)];
    const uint8_t cell = in.next();
    s.glyphWidth = 1 + cell % 8;
    s.glyphHeight = 1 + cell / 8 % 12;
    const uint8_t screen = in.next();
    // At least 32 pixels each way: a smaller window is given the default size.
    s.columns = (31 + s.glyphWidth) / s.glyphWidth + screen % 8;
    s.lines = (31 + s.glyphHeight) / s.glyphHeight + screen / 16 % 6;
    const uint8_t spare = in.next();
    // Mostly no margin (the moves of whole rows), sometimes one.
    s.spareX = spare & 0x30 ? 0 : spare % (s.glyphWidth + 8);
    s.spareY = spare & 0xC0 ? 0 : (spare >> 3) % (s.glyphHeight + 2);
    s.printableOnly = spare & 0x08;
    return s;
}

inline t_Font greyFont(int64_t width, int64_t height, bool printableOnly, uint8_t seed) {
    return testfonts::greyFont(width, height, printableOnly ? testfonts::kPrintable : testfonts::kAllCodes,
                               [seed](size_t i) { return i * 37 + seed * 11 + i / 7; });
}

// Everything above HighMemory: the blocks of every window.
inline uint64_t blocksHash() {
    uint64_t h = 1469598103934665603ull;
    const uint8_t* p = Memory + HighMemory + 1;
    const uint8_t* end = Memory + kTopOfMemory + 1;
    for (; p + 8 <= end; p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = (h ^ v) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; p < end; ++p) h = (h ^ *p) * 1099511628211ull;
    return h ^ static_cast<uint64_t>(HighMemory);
}

// Window 0's cell plane: its words and the marks they have (no plane reads
// as words of 0).
inline uint64_t planeHash() {
    const t_Window& w = WindowTable[0];
    const zel::windows::CellPlane& plane = w.Cells;
    uint64_t h = 0;
    for (int64_t i = 0; i < w.TextWidth * w.TextHeight; ++i) {
        const uint32_t word = plane.word(i);
        h = (h ^ word ^ (word & kWordMark ? uint64_t{plane.mark(i)} << 32 : 0)) * 1099511628211ull;
    }
    return h;
}

// A text byte biased towards what matters: control codes, line ends,
// printable characters, and now and then anything.
inline uint8_t textByte(Bytes& in) {
    const uint8_t b = in.next();
    switch (b % 8) {
    case 0: return static_cast<uint8_t>(b / 8 % 32);
    case 1: return 13;
    case 2: return 10;
    case 3: return static_cast<uint8_t>(b);
    default: return static_cast<uint8_t>(32 + b / 8 % 95);
    }
}

struct Looks {
    std::vector<uint64_t> looks;   // the memory at every point another operation could look
    std::vector<std::string> ops;  // what ran before each look
};

class Scenario {
public:
    explicit Scenario(bool lag) : lag_(lag) {}

    Looks run(std::span<const uint8_t> data, bool imagesFromAnotherThread, size_t maxOps = 400) {
        Bytes in(data);
        windows::ResetRuntimeForTests();
        t_InitMemory();
        open(shapeFrom(in), in.next());
        std::atomic<bool> running{imagesFromAnotherThread};
        std::thread looker;
        if (imagesFromAnotherThread)
            looker = std::thread([&running] {
                while (running.load()) {
                    (void)t_WindowImage(0);
                    (void)windows::SnapshotWindow(0);
                    (void)g_Scrn(0, 0, 0);
                    std::this_thread::yield();
                }
            });
        look("start");
        for (size_t i = 0; i < maxOps && !in.done(); ++i) step(in);
        running.store(false);
        if (looker.joinable()) looker.join();
        look("end");
        return std::move(run_);
    }

private:
    void open(const Shape& s, uint8_t seed) {
        shape_ = s;
        const int64_t width = s.columns * s.glyphWidth + s.spareX, height = s.lines * s.glyphHeight + s.spareY;
        t_InitWindow(0, s.depth, false, width, height, 0, 0,
                     greyFont(s.glyphWidth, s.glyphHeight, s.printableOnly, seed), true);
        RuntimeGuard guard;
        WindowTable[0].LazyPixels = lag_;
    }

    void look(std::string op) {
        RuntimeGuard guard;  // any other operation: the picture is up to date
        run_.looks.push_back(blocksHash() ^ planeHash() << 1);
        run_.ops.push_back(std::move(op));
    }

    // A record edit as the text runtime's own callers make them, without
    // bringing the picture up to date.
    template <class Edit>
    static void editRecord(Edit edit) {
        RuntimeGuard guard(kTextOperation);
        edit(WindowTable[0]);
    }

    int64_t column(Bytes& in) const { return in.below(shape_.columns + 3) - 1; }
    int64_t line(Bytes& in) const { return in.below(shape_.lines + 3) - 1; }

    void step(Bytes& in) {
        const uint8_t op = in.next();
        std::string name;
        switch (op % 27) {
        case 0:
        case 1:
        case 2:
        case 3: {
            std::string text;
            for (int64_t k = 1 + in.below(48); k > 0; --k) text += static_cast<char>(textByte(in));
            if (op & 0x80)
                t_Print(0, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
            else
                t_Print(0, text);
            name = "t_Print " + std::to_string(text.size());
            break;
        }
        case 4:
            t_PrintChar(0, textByte(in));
            name = "t_PrintChar";
            break;
        case 5:
            t_PrintControl(0, in.below(32));
            name = "t_PrintControl";
            break;
        case 6: {
            static constexpr int64_t kModes[] = {0, 1, 2, 3, 4, 99};
            t_DisplayMode(0, kModes[in.below(6)]);
            name = "t_DisplayMode";
            break;
        }
        case 7: {
            const int64_t k = in.below(3);
            if (k == 0)
                t_Inverse(0);
            else if (k == 1)
                t_Normal(0);
            else
                t_Reverse(0);
            name = "inverse";
            break;
        }
        case 8:
            t_Color(0, text::ColorByte{in.next()});
            name = "t_Color";
            break;
        case 9:
            if (in.next() & 1)
                t_CursorOn(0);
            else
                t_CursorOff(0);
            name = "cursor";
            break;
        case 10:
            if (in.next() & 1)
                t_ScrollUp(0);
            else
                t_ScrollDown(0);
            name = "scroll";
            break;
        case 11: {
            const uint8_t code = in.next(), colour = in.next();
            const int64_t c = column(in), l = line(in);
            t_PrintSymbol(0, code, colour, c, l);
            name = "t_PrintSymbol";
            break;
        }
        case 12: {
            const int64_t c1 = column(in), l1 = line(in), c2 = column(in), l2 = line(in);
            t_InvertRect(0, c1, l1, c2, l2);
            name = "t_InvertRect";
            break;
        }
        case 13: {
            const int64_t k = in.below(6), arg = in.below(shape_.columns + 2);
            if (k == 0)
                t_ClearEndOfLine(0);
            else if (k == 1)
                t_ClearEndOfWindow(0);
            else if (k == 2)
                t_Htab(0, arg);
            else if (k == 3)
                t_Vtab(0, arg);
            else if (k == 4)
                t_PrintTab(0, arg + in.below(40), textByte(in));
            else
                t_CursorEnd(0);
            name = "clear/tab";
            break;
        }
        case 14:
        case 22: {
            // Text window: narrow or a scroll region, now and then an odd one.
            const int64_t c1 = 1 + in.below(shape_.columns), c2 = c1 + in.below(shape_.columns - c1 + 1);
            const int64_t l1 = 1 + in.below(shape_.lines), l2 = l1 + in.below(shape_.lines - l1 + 1);
            const uint8_t how = in.next();
            editRecord([&](t_Window& w) {
                const bool whole = how % 4 != 0;
                w.TextFirstColumn = whole ? 1 : c1;
                w.TextLastColumn = whole ? w.TextWidth : c2;
                w.TextFirstLine = l1;
                w.TextLastLine = how / 16 == 1 ? l1 - 1 : l2;
                w.TextHpos = std::clamp(w.TextHpos, w.TextFirstColumn, w.TextLastColumn);
                w.TextVpos = std::clamp(w.TextVpos, w.TextFirstLine, std::max(w.TextFirstLine, w.TextLastLine));
            });
            name = "text window";
            break;
        }
        case 15: {
            const int64_t x = in.below(shape_.columns * shape_.glyphWidth + shape_.spareX + 2);
            const int64_t y = in.below(shape_.lines * shape_.glyphHeight + shape_.spareY + 2);
            const int64_t k = in.below(4);
            if (k == 0)
                g_Plot(0, x, y);
            else if (k == 1)
                g_Line(0, x, y, in.below(40), in.below(40));
            else if (k == 2)
                g_ClearScreen(0, in.below(16), in.below(shape_.lines * shape_.glyphHeight + 2) - 1);
            else
                g_LineTo(0, x, y);
            name = "graphics";
            break;
        }
        case 16: {
            int64_t start = 0, size = 0;
            {
                RuntimeGuard guard;
                start =
                    WindowTable[0].TextMemoryStart >= 0 ? WindowTable[0].TextMemoryStart : WindowTable[0].MemoryStart;
                size = WindowTable[0].MemoryEnd - start + 1;
            }
            const int64_t count = 1 + in.below(255) * (1 + in.below(64));
            const int64_t a = in.next() << 8, from = start + (size > 0 ? (a | in.next()) % size : 0);
            const int64_t b = in.next() << 8, to = start + (size > 0 ? (b | in.next()) % size : 0);
            t_MoveMemory(from, to, std::min(count, std::max<int64_t>(1, kTopOfMemory + 1 - std::max(from, to))));
            name = "t_MoveMemory";
            break;
        }
        case 17:
            t_ClearWindowMemory(0);
            name = "t_ClearWindowMemory";
            break;
        case 18: {
            const render::ImageRef image = t_WindowImage(0);
            name = "t_WindowImage";
            if (image) {
                uint64_t h = 0;
                for (size_t i = 0; i < image->pixelCount(); ++i) h = (h ^ image->pixels()[i]) * 1099511628211ull;
                run_.looks.push_back(h);
                run_.ops.push_back("image");
            }
            break;
        }
        case 19: {
            if (in.next() % 8 == 0) {
                Shape s = shape_;
                s.depth = kDepths[in.below(6)];
                open(s, in.next());
                name = "t_InitWindow";
            } else {
                (void)windows::SnapshotWindow(0);
                name = "snapshot";
            }
            break;
        }
        case 20: {
            const uint8_t what = in.next();
            editRecord([&](t_Window& w) {
                w.ScrollLock = what % 8 == 1;
                w.TextRedirectOutput = what / 8 % 8 == 1 ? 0 : 1;
                w.LazyPixels = lag_ && what / 64 != 1;  // switched off while lagging
            });
            name = "record";
            break;
        }
        case 21: {
            const t_RGBColor c = g_Scrn(0, in.below(40), in.below(40));
            run_.looks.push_back(c.packed());
            run_.ops.push_back("g_Scrn");
            name = "g_Scrn";
            break;
        }
        case 23:
        case 24: {
            // Screen operations: a few commands with arguments, now and then a region or a wrap mode.
            std::vector<uint8_t> codes;
            for (int64_t k = 1 + in.below(4); k > 0; --k) {
                const uint8_t command = static_cast<uint8_t>(
                    kEscFirstScreenCommand + in.below(kEscLastScreenCommand - kEscFirstScreenCommand + 1));
                codes.push_back(kCtrlEscape);
                codes.push_back(command);
                // A character's high byte: now and then two cells wide or a combining mark.
                const uint8_t flags = command == kEscCharHigh ? in.next() & (kCharHighWide | kCharHighCombining) : 0;
                codes.push_back(static_cast<uint8_t>(in.below(shape_.lines + 3) | flags));
                if (in.next() % 4 == 0) codes.push_back(textByte(in));
            }
            t_Print(0, std::span<const uint8_t>(codes));
            name = "screen operations";
            break;
        }
        default: {
            // A burst of lines, the flood's pattern.
            std::string text;
            const int64_t width = in.below(shape_.columns + 2);
            for (int64_t k = 1 + in.below(in.next() & 1 ? 40 : 6); k > 0; --k)
                text += std::string(static_cast<size_t>(width), 'a' + k % 26) + "\r\n";
            t_Print(0, text);
            name = "lines";
            break;
        }
        }
        // Most steps go unobserved, so that pictures lag across operations.
        if ((op & 0x60) == 0x60) look(name);
    }

    bool lag_;
    Shape shape_{};
    Looks run_;
};

// The first look at which the two runs differ, or -1.
inline int64_t firstDifference(const Looks& a, const Looks& b) {
    const size_t n = std::min(a.looks.size(), b.looks.size());
    for (size_t i = 0; i < n; ++i)
        if (a.looks[i] != b.looks[i]) return static_cast<int64_t>(i);
    return a.looks.size() == b.looks.size() ? -1 : static_cast<int64_t>(n);
}

}  // namespace zel::lazytest
