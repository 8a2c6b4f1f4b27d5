// One text cell: its character and displayed colour into text memory, its
// glyph, blended between the two colours, into the picture.
#include "runtime/text/Blend.h"
#include "runtime/text/TextCore.h"

#include "platform/Log.h"
#include "runtime/windows/WindowChanges.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zel::text {
namespace {

// Whether `count` cells of `size` pixels end within `limit` pixels; a product
// beyond the integer range does not fit (huge coordinates must not wrap into range).
inline bool cellsFit(int64_t count, int64_t size, int64_t limit) {
    int64_t end;
    return !__builtin_mul_overflow(count, size, &end) && end <= limit;
}

struct Cell {
    const uint8_t* coverage;  // gw x gh bytes, row by row
    int64_t gw, gh;
    int64_t x0, y0;
};

void drawDepth32(const t_Window& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    uint8_t* row = Memory + w.MemoryStart + (c.y0 * w.Width + c.x0) * 4;
    for (int64_t r = 0; r < c.gh; ++r, row += w.Width * 4, src += c.gw)
        for (int64_t s = 0; s < c.gw; ++s) std::memcpy(row + 4 * s + 1, t.rgb[src[s]], 3);  // alpha kept
}

void drawDepth24(const t_Window& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    uint8_t* row = Memory + w.MemoryStart + (c.y0 * w.Width + c.x0) * 3;
    const int64_t last = c.gw - 1;
    for (int64_t r = 0; r < c.gh; ++r, row += w.Width * 3, src += c.gw) {
        // Four-byte stores; each spare byte is overwritten by the next pixel.
        for (int64_t s = 0; s < last; ++s) std::memcpy(row + 3 * s, t.rgb[src[s]], 4);
        std::memcpy(row + 3 * last, t.rgb[src[last]], 3);
    }
}

void drawDepth16(const t_Window& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    uint8_t* row = Memory + w.MemoryStart + (c.y0 * w.Width + c.x0) * 2 + 1;
    for (int64_t r = 0; r < c.gh; ++r, row += w.Width * 2, src += c.gw)
        for (int64_t s = 0; s < c.gw; ++s) row[2 * s] = t.grey[src[s]];
}

void drawDepth8(const t_Window& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    uint8_t* row = Memory + w.MemoryStart + c.y0 * w.Width + c.x0;
    for (int64_t r = 0; r < c.gh; ++r, row += w.Width, src += c.gw)
        for (int64_t s = 0; s < c.gw; ++s) row[s] = t.grey[src[s]];
}

void drawDepth4(const t_Window& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    for (int64_t r = 0; r < c.gh; ++r, src += c.gw) {
        const int64_t y = c.y0 + r;
        uint8_t* row = Memory + w.MemoryStart + y * (w.Width / 2);
        for (int64_t s = 0; s < c.gw; ++s) {
            const int64_t x = c.x0 + s;
            uint8_t& b = row[x / 2];
            const uint8_t v = t.nibble[src[s]];
            b = (x % 2 == 0) ? static_cast<uint8_t>((b & 0x0F) | v << 4) : static_cast<uint8_t>((b & 0xF0) | v);
        }
    }
}

void drawDepth1(const t_Window& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    for (int64_t r = 0; r < c.gh; ++r, src += c.gw) {
        const int64_t y = c.y0 + r;
        uint8_t* row = Memory + w.MemoryStart + y * (w.Width / 8);
        for (int64_t s = 0; s < c.gw; ++s) {
            const int64_t x = c.x0 + s;
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
            if (t.bit[src[s]])
                row[x / 8] |= mask;
            else
                row[x / 8] &= static_cast<uint8_t>(~mask);
        }
    }
}

// Whether a run of cells can be drawn as one drawn cell copied sideways: the
// checks of printSymbol all pass for every cell, and the depth has whole
// bytes per pixel with nothing in them to keep, so every cell gets the same bytes.
bool copyableRun(const t_Window& w, uint8_t code, int64_t c1, int64_t c2, int64_t line) {
    const t_Font& f = w.Font;
    return w.TextRedirectOutput == 1 && usable(w) && f.present() && (w.BitDepth == 24 || w.BitDepth == 8) && c1 >= 1 &&
           c1 < c2 && line >= 1 && cellsFit(c2, f.Width, w.Width) && cellsFit(line, f.Height, w.Height) &&
           f.Format == kFontFormatGrey && f.Start <= code && code <= f.End &&
           (int64_t{code} + 1) * f.Width * f.Height <= static_cast<int64_t>(f.Data.size());
}

// The checks of printSymbol for cells c1..c2 of a line, all inside the text
// screen and all drawing a glyph: the run may then lag as a whole.
bool laggingRun(const t_Window& w, uint8_t code, int64_t c1, int64_t c2, int64_t line) {
    const t_Font& f = w.Font;
    return mayLag(w) && w.TextRedirectOutput == 1 && usable(w) && f.present() && c1 >= 1 && c1 <= c2 &&
           c2 <= w.TextWidth && line >= 1 && line <= w.TextHeight && cellsFit(c2, f.Width, w.Width) &&
           cellsFit(line, f.Height, w.Height) && glyphDrawn(w, code);
}

void printSymbolAt(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t column, int64_t line, bool lag);

}  // namespace

void drawGlyph(const t_Window& w, uint8_t code, unsigned fg, unsigned bg, int64_t column, int64_t line) {
    const t_Font& f = w.Font;
    const int64_t cellBytes = f.Width * f.Height;
    const int64_t offset = int64_t{code} * cellBytes;
    if (cellBytes <= 0 || offset + cellBytes > static_cast<int64_t>(f.Data.size())) return;
    const Cell cell{f.Data.data() + offset, f.Width, f.Height, (column - 1) * f.Width, (line - 1) * f.Height};
    const BlendTable& t = blendTable(fg, bg);
    switch (w.BitDepth) {
    case 32: drawDepth32(w, cell, t); break;
    case 24: drawDepth24(w, cell, t); break;
    case 16: drawDepth16(w, cell, t); break;
    case 8: drawDepth8(w, cell, t); break;
    case 4: drawDepth4(w, cell, t); break;
    case 1: drawDepth1(w, cell, t); break;
    default: break;
    }
}

void printSymbolRun(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t c1, int64_t c2, int64_t line) {
    expectRuntimeLock();
    const int64_t index = (line - 1) * w.TextWidth + (c1 - 1);
    if (laggingRun(w, code, c1, c2, line)) {
        printSymbolAt(n, w, code, colour, c1, line, true);
        std::memset(Memory + w.TextMemoryStart + index, code, static_cast<size_t>(c2 - c1 + 1));
        std::memset(Memory + w.colourPlaneStart() + index, Memory[w.colourPlaneStart() + index],
                    static_cast<size_t>(c2 - c1 + 1));
        notePrinted(n, w, c1, c2, line);
        return;
    }
    if (!copyableRun(w, code, c1, c2, line)) {
        for (int64_t c = c1; c <= c2; ++c) printSymbol(n, w, code, colour, c, line);
        return;
    }
    // The first cell's pixels are copied: they must be drawn, not noted.
    catchUpPixels(n);
    printSymbolAt(n, w, code, colour, c1, line, false);
    const int64_t bytesPerPixel = w.BitDepth / 8;
    const int64_t cellBytes = w.Font.Width * bytesPerPixel, runBytes = (c2 - c1 + 1) * cellBytes;
    uint8_t* row =
        Memory + w.MemoryStart + ((line - 1) * w.Font.Height * w.Width + (c1 - 1) * w.Font.Width) * bytesPerPixel;
    for (int64_t r = 0; r < w.Font.Height; ++r, row += w.Width * bytesPerPixel)
        for (int64_t done = cellBytes; done < runBytes; done *= 2)
            std::memcpy(row + done, row, static_cast<size_t>(std::min(done, runBytes - done)));
    std::memset(Memory + w.TextMemoryStart + index, code, static_cast<size_t>(c2 - c1 + 1));
    std::memset(Memory + w.colourPlaneStart() + index, Memory[w.colourPlaneStart() + index],
                static_cast<size_t>(c2 - c1 + 1));
}

void printSymbol(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t column, int64_t line) {
    printSymbolAt(n, w, code, colour, column, line, mayLag(w));
}

namespace {

void printSymbolAt(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t column, int64_t line, bool lag) {
    expectRuntimeLock();
    if (w.TextRedirectOutput == 2) {
        writeToStdout(code);
        return;
    }
    if (w.TextRedirectOutput != 1) return;
    if (!usable(w) || !w.Font.present()) {
        logNotInitialized("t_PrintSymbol", n);
        return;
    }
    const t_Font& f = w.Font;
    if (column < 1 || line < 1 || !cellsFit(column, f.Width, w.Width) || !cellsFit(line, f.Height, w.Height)) {
        zel::logLine("t_PrintSymbol: Window #" + std::to_string(n) +
                     " illegal coordinates (x = " + std::to_string(column) + ", y = " + std::to_string(line) + ").");
        return;
    }
    unsigned fg = colour >> 4, bg = colour & 15;
    if (w.TextInverse) std::swap(fg, bg);
    const int64_t index = (line - 1) * w.TextWidth + (column - 1);
    // The cell stores what it is drawn with, so the glyph can follow later.
    if (lag && column <= w.TextWidth && line <= w.TextHeight && glyphDrawn(w, code)) {
        Memory[w.TextMemoryStart + index] = code;
        Memory[w.colourPlaneStart() + index] = static_cast<uint8_t>(fg << 4 | bg);
        notePrinted(n, w, column, column, line);
        return;
    }
    catchUpPixels(n);
    if (f.Start <= code && code <= f.End) {
        if (f.Format == kFontFormatGrey)
            drawGlyph(w, code, fg, bg, column, line);
        else if (f.Format == kFontFormatRaw || f.Format == kFontFormatRawCompressed ||
                 f.Format == kFontFormatGreyCompressed)
            zel::logLine("t_PrintSymbol: Font format must be uncompressed grey for text-printing.");
        else
            zel::logLine("t_PrintSymbol: Illegal font format.");
    }
    Memory[w.TextMemoryStart + index] = code;
    Memory[w.colourPlaneStart() + index] = static_cast<uint8_t>(fg << 4 | bg);
    windows::MarkWindowChanged(n);
}

}  // namespace

}  // namespace zel::text

void t_PrintSymbol(uint8_t n, uint8_t code, uint8_t colour, int64_t column, int64_t line) {
    if (n > 7) {
        zel::text::logNotGraphic("t_PrintSymbol");
        return;
    }
    RuntimeGuard guard(kTextOperation);
    zel::text::printSymbol(n, WindowTable[n], code, colour, column, line);
}
