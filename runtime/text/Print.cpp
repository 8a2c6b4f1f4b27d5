// SPDX-License-Identifier: GPL-3.0-or-later
// Printing strings and characters at the cursor, and the native control codes.
#include "runtime/text/TextCore.h"

#include "platform/Log.h"
#include "platform/Utf8.h"
#include "runtime/windows/Geometry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace zel::text {
namespace {

constexpr int64_t kPauseKey = 19;  // control-S
// Characters printed per hold of the runtime lock, so that a long string
// without line ends does not keep the renderer waiting.
constexpr int kCharactersPerHold = 1024;

using ControlAction = void (*)(uint8_t, t_Window&);

// What each native control code does; empty entries do nothing.
constexpr std::array<ControlAction, 32> kControls = [] {
    std::array<ControlAction, 32> a{};
    a[kCtrlBell] = [](uint8_t, t_Window&) { windows::SystemBeep(); };
    a[kCtrlLeft] = [](uint8_t n, t_Window& w) { cursorLeft(n, w); };
    a[kCtrlDown] = [](uint8_t n, t_Window& w) { cursorDown(n, w); };
    a[kCtrlClearEndOfWindow] = [](uint8_t n, t_Window& w) { clearEndOfWindow(n, w); };
    a[kCtrlClearWindow] = [](uint8_t n, t_Window& w) {
        cursorHome(w);
        clearEndOfWindow(n, w);
    };
    a[kCtrlReturn] = [](uint8_t n, t_Window& w) { cr(n, w); };
    a[kCtrlNormal] = [](uint8_t, t_Window& w) { w.TextInverse = false; };
    a[kCtrlInverse] = [](uint8_t, t_Window& w) { w.TextInverse = true; };
    a[kCtrlReverse] = [](uint8_t, t_Window& w) { w.TextInverse = !w.TextInverse; };
    a[kCtrlColumnOne] = [](uint8_t, t_Window& w) { htab(w, 1); };
    a[kCtrlDisplayMode0] = [](uint8_t, t_Window& w) { w.TextDisplayMode = kModePlain; };
    a[kCtrlDisplayMode1] = [](uint8_t, t_Window& w) { w.TextDisplayMode = kModeUpperHalf; };
    a[kCtrlScrollDown] = [](uint8_t n, t_Window& w) { scrollDown(n, w); };
    a[kCtrlScrollUp] = [](uint8_t n, t_Window& w) { scrollUp(n, w); };
    a[kCtrlHome] = [](uint8_t, t_Window& w) { cursorHome(w); };
    a[kCtrlClearLine] = [](uint8_t n, t_Window& w) {
        htab(w, 1);
        clearEndOfLine(n, w);
    };
    a[kCtrlEscape] = [](uint8_t, t_Window& w) { w.TextDisplayMode = kModeEscape; };
    a[kCtrlRight] = [](uint8_t n, t_Window& w) { cursorRight(n, w); };
    a[kCtrlClearEndOfLine] = [](uint8_t n, t_Window& w) { clearEndOfLine(n, w); };
    a[kCtrlUp] = [](uint8_t n, t_Window& w) { cursorUp(n, w); };
    a[kCtrlDisplayMode2] = [](uint8_t, t_Window& w) { w.TextDisplayMode = kModeControlGlyphs; };
    return a;
}();

// A byte at the cursor with the colour and rendition in force.
void printByte(uint8_t n, t_Window& w, uint8_t code) {
    wrapIfPending(n, w);
    const int64_t column = w.TextHpos, line = w.TextVpos;
    printSymbol(n, w, code, w.TextColor, column, line, w.TextRendition != 0 ? byteWord(w, code) : 0);
    if (w.Cells.allocated()) mendPairs(n, w, column, column, line);
    advanceAfterPrint(n, w);
}

// One character of a string or byte text, as t_Print treats it.
void printOne(uint8_t n, t_Window& w, uint32_t c, Deferred& later) {
    DisplayResult r = applyDisplayMode(n, w, c, later);
    if (r.Code >= 256) {
        if (w.TextDisplayMode == kModeRedControls) setForeground(w, 1);
        r.Code = '?';
    }
    if (r.Code >= 0) printByte(n, w, static_cast<uint8_t>(r.Code));
    w.TextInverse = r.Inverse;
    w.TextColor = r.Color;
}

// Whether the characters from the cursor on, up to the column before the
// text window's last, may be printed as one run of plain glyphs: display mode
// 0, a lagging picture, every code 32..255 drawable, the cursor's line inside
// the text screen. Printing them one by one would store exactly the same.
int64_t plainRunRoom(const t_Window& w) {
    const t_Font& f = w.Font;
    if (w.TextDisplayMode != kModePlain || w.TextWrapPending || w.TextRedirectOutput != 1 || !mayLag(w) ||
        !glyphDrawn(w, 255) || f.Start > 32 || w.TextHpos < 1 || w.TextLastColumn > w.TextWidth || w.TextVpos < 1 ||
        w.TextVpos > w.TextHeight)
        return 0;
    int64_t right, bottom;
    if (__builtin_mul_overflow(w.TextLastColumn, f.Width, &right) || right > w.Width ||
        __builtin_mul_overflow(w.TextVpos, f.Height, &bottom) || bottom > w.Height)
        return 0;
    return w.TextLastColumn - w.TextHpos;  // the last column wraps: left to printOne
}

// Prints `count` codes of 32..255 as printOne would, the cursor staying on its line.
void printPlainRun(uint8_t n, t_Window& w, const uint8_t* codes, int64_t count) {
    unsigned fg = w.TextColor >> 4, bg = w.TextColor & 15;
    if (w.TextInverse) std::swap(fg, bg);
    const int64_t index = (w.TextVpos - 1) * w.TextWidth + (w.TextHpos - 1);
    std::memcpy(Memory + w.TextMemoryStart + index, codes, static_cast<size_t>(count));
    std::memset(Memory + w.colourPlaneStart() + index, static_cast<int>(fg << 4 | bg), static_cast<size_t>(count));
    notePrinted(n, w, w.TextHpos, w.TextHpos + count - 1, w.TextVpos);
    if (planeInUse(w)) {
        storeByteWords(w, index, codes, count);
        mendPairs(n, w, w.TextHpos, w.TextHpos + count - 1, w.TextVpos);
    }
    w.TextHpos += count;
}

// The loop of both t_Print forms; next(c) yields the characters in order,
// plain() tells whether the next one is a single byte of 32 and above,
// run(most, codes) takes up to `most` of the next ones when they are (the
// same characters) and gives how many; lines(w, most) prints up to `most` of
// them with printPlainLines.
template <class Next, class Plain, class Run, class Lines>
void printCodes(uint8_t n, Next next, Plain plain, Run run, Lines lines) {
    if (n > 7) {
        logNotGraphic("t_Print");
        return;
    }
    RuntimeLockHold hold;
    t_Window& w = WindowTable[n];
    if (!usable(w)) {
        logNotInitialized("t_Print", n);
        return;
    }
    if (!w.Font.present()) {
        zel::logLine("t_Print: Window #" + std::to_string(n) + " has no text font.");
        return;
    }
    Deferred later;
    // Takes the lock back after a pause; the window may have changed meanwhile.
    auto relock = [&] {
        hold.lock();
        if (usable(w) && w.Font.present()) return true;
        logNotInitialized("t_Print", n);
        return false;
    };
    int held = 0;
    // Counts characters printed in one go; a full hold lets the lock go once.
    // False when the window is gone after it.
    auto counted = [&](int64_t count) {
        held += static_cast<int>(count);
        if (held < kCharactersPerHold) return true;
        hold.unlock();
        held = 0;
        return relock();
    };
    uint32_t c;
    for (;;) {
        // A queued key may be control-S, which the line ends wait for one by one.
        if (!outputKeyPending()) {
            if (const size_t count = lines(w, static_cast<size_t>(kCharactersPerHold - held)); count > 0) {
                if (!counted(static_cast<int64_t>(count))) return;
                continue;
            }
        }
        // Commands between the characters (colours, renditions, code points) skip the run's checks.
        if (const int64_t room = plain() ? std::min<int64_t>(plainRunRoom(w), kCharactersPerHold - held) : 0;
            room > 1) {
            const uint8_t* codes = nullptr;
            if (const int64_t count = run(static_cast<size_t>(room), codes); count > 0) {
                printPlainRun(n, w, codes, count);
                if (!counted(count)) return;
                continue;
            }
        }
        if (!next(c)) break;
        if (c < 32 && w.TextDisplayMode <= kModeControlGlyphs) {
            // Without a queued key the pause cannot hold output: the lock is kept.
            if (c == kCtrlReturn && outputKeyPending()) {
                hold.unlock();
                pauseOutputOnKey(kPauseKey);
                held = 0;
                if (!relock()) return;
            }
            printControl(n, w, c);
        } else {
            printOne(n, w, c, later);
        }
        if (later.pending() || ++held >= kCharactersPerHold) {
            hold.unlock();
            later.flush();
            held = 0;
            if (!relock()) return;
        }
    }
    hold.unlock();
    pauseOutputOnKey(kPauseKey);
}

// How many of `count` tab characters to print. The same character printed
// over and over reaches a steady state: after at most one command character,
// the run to the start of a line and two passes over the text window's lines,
// every further line of it leaves window, cursor and record exactly as the line
// before did. A count beyond that is cut to the same place in the cycle, so a
// huge column cannot keep the runtime lock for hours.
int64_t tabSteps(const t_Window& w, int64_t count) {
    const int64_t period = std::max<int64_t>(1, w.TextLastColumn - w.TextFirstColumn + 1);
    const int64_t width = std::max<int64_t>({1, w.TextWidth, period});
    const int64_t settled = 2 + width + 2 * std::max<int64_t>(1, w.TextHeight) * period;
    if (count <= settled + period) return count;
    return settled + (count - settled) % period;
}

}  // namespace

void performControl(uint8_t n, t_Window& w, uint32_t code) {
    expectRuntimeLock();
    if (code < kControls.size() && kControls[code]) kControls[code](n, w);
}

void printControl(uint8_t n, t_Window& w, uint32_t code) {
    expectRuntimeLock();
    if (w.TextRedirectOutput == 1)
        performControl(n, w, code);
    else if (w.TextRedirectOutput == 2)
        writeToStdout(code);
}

void printChar(uint8_t n, t_Window& w, uint32_t code, Deferred& later) {
    expectRuntimeLock();
    const DisplayResult r = applyDisplayMode(n, w, code, later);
    if (r.Code >= 0 && r.Code < 256) printByte(n, w, static_cast<uint8_t>(r.Code));
    w.TextInverse = r.Inverse;
    w.TextColor = r.Color;
}

void printTab(uint8_t n, t_Window& w, int64_t column, uint32_t code, Deferred& later) {
    expectRuntimeLock();
    int64_t count;
    if (__builtin_sub_overflow(column, w.TextHpos, &count)) count = column > 0 ? INT64_MAX : 0;
    for (int64_t k = tabSteps(w, count); k >= 1; --k) printChar(n, w, code, later);
}

}  // namespace zel::text

using namespace zel::text;

namespace {

// Up to `most` bytes from i on that are each one character of 32 and above
// (`limit` and above are not); i moves past them.
size_t takeRun(std::span<const uint8_t> bytes, size_t& i, size_t most, unsigned limit, const uint8_t*& codes) {
    const size_t from = i, end = std::min(bytes.size(), from + most);
    while (i < end && bytes[i] >= 32 && bytes[i] < limit) ++i;
    codes = bytes.data() + from;
    return i - from;
}

// printPlainLines on up to `most` bytes from i on; i moves past what it took.
size_t takeLines(uint8_t n, t_Window& w, std::span<const uint8_t> bytes, size_t& i, size_t most, unsigned limit) {
    const size_t count = printPlainLines(n, w, bytes.subspan(i, std::min(most, bytes.size() - i)), limit);
    i += count;
    return count;
}

}  // namespace

void t_Print(uint8_t n, std::string_view text) {
    size_t i = 0;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    printCodes(
        n,
        [&](uint32_t& c) {
            if (i >= text.size()) return false;
            const zel::utf8::Decoded d = zel::utf8::decode(text, i);  // malformed: U+FFFD, one byte
            c = d.codePoint;
            i += d.length;
            return true;
        },
        [&] { return i < bytes.size() && bytes[i] >= 32 && bytes[i] < 128; },
        [&](size_t most, const uint8_t*& codes) { return takeRun(bytes, i, most, 128, codes); },  // ASCII only
        [&](t_Window& w, size_t most) { return takeLines(n, w, bytes, i, most, 128); });
}

void t_Print(uint8_t n, std::span<const uint8_t> text) {
    size_t i = 0;
    printCodes(
        n,
        [&](uint32_t& c) {
            if (i >= text.size()) return false;
            c = text[i++];
            return true;
        },
        [&] { return i < text.size() && text[i] >= 32; },
        [&](size_t most, const uint8_t*& codes) { return takeRun(text, i, most, 256, codes); },
        [&](t_Window& w, size_t most) { return takeLines(n, w, text, i, most, 256); });
}

void t_PrintChar(uint8_t n, uint32_t code) {
    Deferred later;
    {
        RuntimeGuard guard(kTextOperation);
        if (t_Window* w = textWindow(n, "t_PrintChar")) printChar(n, *w, code, later);
    }
    later.flush();
}

void t_PrintTab(uint8_t n, int64_t column, uint32_t code) {
    Deferred later;
    {
        RuntimeGuard guard(kTextOperation);
        if (t_Window* w = textWindow(n, "t_PrintTab")) printTab(n, *w, column, code, later);
    }
    later.flush();
}

void t_PrintControl(uint8_t n, uint32_t code) {
    if (n > 7) {
        logNotGraphic("t_PrintControl");
        return;
    }
    RuntimeGuard guard(kTextOperation);
    t_Window& w = WindowTable[n];
    if (usable(w) && w.TextRedirectOutput == 1)
        performControl(n, w, code);
    else if (w.TextRedirectOutput == 2)
        writeToStdout(code);
    else if (w.TextRedirectOutput == 1)
        logNotInitialized("t_PrintControl", n);
}
