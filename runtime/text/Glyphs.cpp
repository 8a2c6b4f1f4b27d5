// SPDX-License-Identifier: GPL-3.0-or-later
// One text cell: its character and displayed colour into text memory, its
// glyph, blended between the two colours, into the picture.
#include "runtime/text/Blend.h"
#include "runtime/text/TextCore.h"

#include "platform/Log.h"
#include "runtime/windows/GlyphStore.h"
#include "runtime/windows/WindowChanges.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zel::text {
namespace {

// Whether `count` cells of `size` pixels end within `limit` pixels; a product
// beyond the integer range does not fit (huge coordinates must not wrap into range).
inline bool cellsFit(int64_t count, int64_t size, int64_t limit) {
    // The builtin returns true on overflow, so end is compared only when it holds the exact
    // product.
    int64_t end;
    return !__builtin_mul_overflow(count, size, &end) && end <= limit;
}

// One glyph and its place in the picture. coverage points into the font's data and is not owned.
// The drawDepth functions do no bounds checks, so the cell must already lie inside the picture.
struct Cell {
    const uint8_t* coverage;  // gw x gh bytes, row by row
    int64_t gw, gh;
    // Top left pixel, counted from 0, whereas columns and lines count from 1.
    int64_t x0, y0;
};

// Where a cell's pixels go: the window's graphic video memory at its depth,
// or a 32-bit picture (0xAARRGGBB, as t_WindowImage makes them) of a view
// that shows what video memory does not hold, in the colours that memory
// would show at the window's depth.
struct Target {
    uint8_t* base;
    int64_t width;  // pixels per row
    int64_t depth;  // the window's
    bool picture;
};

Target memoryOf(const t_Window& w) { return {Memory + w.MemoryStart, w.Width, w.BitDepth, false}; }

void drawDepth32(const Target& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    uint8_t* row = w.base + (c.y0 * w.width + c.x0) * 4;
    for (int64_t r = 0; r < c.gh; ++r, row += w.width * 4, src += c.gw)
        for (int64_t s = 0; s < c.gw; ++s) std::memcpy(row + 4 * s + 1, t.rgb[src[s]], 3);  // alpha kept
}

void drawDepth24(const Target& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    uint8_t* row = w.base + (c.y0 * w.width + c.x0) * 3;
    const int64_t last = c.gw - 1;
    // Most of a cell is paper: eight pixels without ink are one copy.
    uint8_t paper[24];
    for (int k = 0; k < 8; ++k) std::memcpy(paper + 3 * k, t.rgb[0], 3);
    for (int64_t r = 0; r < c.gh; ++r, row += w.width * 3, src += c.gw) {
        // Four-byte stores; each spare byte is overwritten by the next pixel.
        int64_t s = 0;
        for (; s + 8 <= last; s += 8) {
            uint64_t eight;
            std::memcpy(&eight, src + s, 8);
            if (eight == 0) {
                std::memcpy(row + 3 * s, paper, sizeof paper);
                continue;
            }
            for (int64_t k = s; k < s + 8; ++k) std::memcpy(row + 3 * k, t.rgb[src[k]], 4);
        }
        for (; s < last; ++s) std::memcpy(row + 3 * s, t.rgb[src[s]], 4);
        std::memcpy(row + 3 * last, t.rgb[src[last]], 3);
    }
}

void drawDepth16(const Target& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    uint8_t* row = w.base + (c.y0 * w.width + c.x0) * 2 + 1;
    for (int64_t r = 0; r < c.gh; ++r, row += w.width * 2, src += c.gw)
        for (int64_t s = 0; s < c.gw; ++s) row[2 * s] = t.grey[src[s]];
}

void drawDepth8(const Target& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    uint8_t* row = w.base + c.y0 * w.width + c.x0;
    for (int64_t r = 0; r < c.gh; ++r, row += w.width, src += c.gw)
        for (int64_t s = 0; s < c.gw; ++s) row[s] = t.grey[src[s]];
}

void drawDepth4(const Target& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    for (int64_t r = 0; r < c.gh; ++r, src += c.gw) {
        const int64_t y = c.y0 + r;
        uint8_t* row = w.base + y * (w.width / 2);
        for (int64_t s = 0; s < c.gw; ++s) {
            const int64_t x = c.x0 + s;
            uint8_t& b = row[x / 2];
            const uint8_t v = t.nibble[src[s]];
            b = (x % 2 == 0) ? static_cast<uint8_t>((b & 0x0F) | v << 4) : static_cast<uint8_t>((b & 0xF0) | v);
        }
    }
}

void drawDepth1(const Target& w, const Cell& c, const BlendTable& t) {
    const uint8_t* src = c.coverage;
    for (int64_t r = 0; r < c.gh; ++r, src += c.gw) {
        const int64_t y = c.y0 + r;
        uint8_t* row = w.base + y * (w.width / 8);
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

constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t paletteArgb(int i) {
    return kOpaque | uint32_t{PaletteRed[i]} << 16 | uint32_t{PaletteGreen[i]} << 8 | PaletteBlue[i];
}

// A cell into a picture: per coverage value the pixel the window's depth
// stores, as t_WindowImage turns it into 32 bits.
struct PictureTable {
    const BlendTable* blend = nullptr;
    int64_t depth = 0;
    uint32_t pixels[256];
};

const uint32_t* pictureTable(const BlendTable& t, int64_t depth) {
    // One per colour pair, made when first drawn at a depth.
    thread_local std::vector<PictureTable> tables(256);
    PictureTable& p = tables[static_cast<size_t>(&t - &blendTable(0, 0)) & 255];
    if (p.blend == &t && p.depth == depth) return p.pixels;
    for (int a = 0; a < 256; ++a) {
        switch (depth) {
        case 32:
        case 24: p.pixels[a] = kOpaque | uint32_t{t.rgb[a][0]} << 16 | uint32_t{t.rgb[a][1]} << 8 | t.rgb[a][2]; break;
        case 16:
        case 8: p.pixels[a] = kOpaque | t.grey[a] * 0x010101u; break;
        case 4: p.pixels[a] = paletteArgb(t.nibble[a]); break;
        default: p.pixels[a] = paletteArgb(t.bit[a] ? 15 : 0); break;
        }
    }
    p.blend = &t;
    p.depth = depth;
    return p.pixels;
}

void drawPicture(const Target& w, const Cell& c, const BlendTable& t) {
    const uint32_t* pixels = pictureTable(t, w.depth);
    const uint8_t* src = c.coverage;
    uint32_t* row = reinterpret_cast<uint32_t*>(w.base) + c.y0 * w.width + c.x0;
    for (int64_t r = 0; r < c.gh; ++r, row += w.width, src += c.gw)
        for (int64_t s = 0; s < c.gw; ++s) row[s] = pixels[src[s]];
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
    // Testing the ends is enough: if c1 is at least 1 and c2 fits, the columns between them fit
    // too.
    return mayLag(w) && w.TextRedirectOutput == 1 && usable(w) && f.present() && c1 >= 1 && c1 <= c2 &&
           c2 <= w.TextWidth && line >= 1 && line <= w.TextHeight && cellsFit(c2, f.Width, w.Width) &&
           cellsFit(line, f.Height, w.Height) && glyphDrawn(w, code);
}

void drawCoverage(const Target& w, const Cell& cell, const BlendTable& t) {
    if (w.picture) return drawPicture(w, cell, t);
    switch (w.depth) {
    case 32: drawDepth32(w, cell, t); break;
    case 24: drawDepth24(w, cell, t); break;
    case 16: drawDepth16(w, cell, t); break;
    case 8: drawDepth8(w, cell, t); break;
    case 4: drawDepth4(w, cell, t); break;
    case 1: drawDepth1(w, cell, t); break;
    default: break;
    }
}

// Rows of a cell's lines, by its height: one stroke thick, the underline one
// stroke above the bottom (the double one's second line below and above it),
// the strike-through at mid height.
struct Strokes {
    int64_t thickness, underline, strike;
};
Strokes strokesOf(int64_t height) {
    const int64_t t = std::max<int64_t>(1, height / 16);
    return {t, std::max<int64_t>(0, height - 2 * t), std::max<int64_t>(0, (height - t) / 2)};
}

void inkRows(uint8_t* coverage, int64_t width, int64_t height, int64_t first, int64_t count) {
    for (int64_t y = std::max<int64_t>(first, 0); y < std::min(first + count, height); ++y)
        std::memset(coverage + y * width, 255, static_cast<size_t>(width));
}

// Whether a glyph of the store has the cell size of the window font.
bool fits(const windows::Glyph& g, const t_Font& f, int cells) {
    return g.coverage && g.height == f.Height && g.width == cells * f.Width;
}

// The glyph of `code` from the window font at a cell of a target.
void drawGlyphTo(const t_Font& f, const Target& to, uint8_t code, unsigned fg, unsigned bg, int64_t column,
                 int64_t line) {
    const int64_t cellBytes = f.Width * f.Height;
    const int64_t offset = int64_t{code} * cellBytes;
    if (cellBytes <= 0 || offset + cellBytes > static_cast<int64_t>(f.Data.size())) return;
    drawCoverage(to, {f.Data.data() + offset, f.Width, f.Height, (column - 1) * f.Width, (line - 1) * f.Height},
                 blendTable(fg, bg));
}

// The cells of one line of the text screen, by column.
struct ScreenLine {
    const t_Window& w;
    int64_t line;
    int64_t index(int64_t column) const { return (line - 1) * w.TextWidth + (column - 1); }
    int64_t columns() const { return w.TextWidth; }
    uint32_t word(int64_t column) const { return w.Cells.word(index(column)); }
    uint8_t byte(int64_t column) const { return Memory[w.TextMemoryStart + index(column)]; }
    uint8_t colour(int64_t column) const { return Memory[w.colourPlaneStart() + index(column)]; }
    windows::CellMarks marks(int64_t column) const { return w.Cells.marks(index(column)); }
};

// The cells of a line of the history, by column.
struct KeptLine {
    const windows::HistoryLine& kept;
    int64_t columns() const { return kept.cells(); }
    uint32_t word(int64_t column) const { return kept.word(column - 1); }
    uint8_t byte(int64_t column) const { return kept.chars[static_cast<size_t>(column - 1)]; }
    uint8_t colour(int64_t column) const { return kept.colours[static_cast<size_t>(column - 1)]; }
    windows::CellMarks marks(int64_t column) const { return kept.marksOf(column - 1); }
};

// A cell with a plane word: its character in its face, one cell or (the
// first of two) both, its mark over it, its lines, dimmed or hidden; the
// second cell of a pair draws the pair from the first. Each half of a pair
// shows its own cell's colours (the cursor may invert one), the second's
// `secondColour` (-1: as the line holds it). Drawn at `line` of the target,
// from the cells of `from`; `fromSecond`: the second half asked for the pair.
template <class Cells>
void drawWord(const t_Font& f, const Target& to, const Cells& from, uint8_t code, uint32_t word, unsigned fg,
              unsigned bg, int64_t column, int64_t line, int secondColour = -1, bool fromSecond = false) {
    if (word & kWordWideRight) {
        const uint32_t first = column > 1 ? from.word(column - 1) : 0;
        if (first & kWordWideLeft) {
            const uint8_t colour = from.colour(column - 1);
            drawWord(f, to, from, from.byte(column - 1), first, colour >> 4, colour & 15, column - 1, line,
                     static_cast<int>(fg << 4 | bg), true);
        } else {
            drawGlyphTo(f, to, code, fg, bg, column, line);  // a half on its own: its byte, a blank
        }
        return;
    }
    const uint8_t rendition = WordRendition(word);
    const windows::Face face = windows::faceOf(rendition & kRenditionBold, rendition & kRenditionItalic);
    const bool wide = (word & kWordWideLeft) != 0;
    const windows::Glyph g = windows::glyphStore().glyph(f, face, WordCodePoint(word), wide);
    if (!fits(g, f, g.cells)) {
        drawGlyphTo(f, to, code, fg, bg, column, line);
        return;
    }
    // Both cells only for the second half being drawn, or while the next cell
    // holds it: a first half left alone (a text window's edge cut the pair,
    // its second cell is not printed yet) draws its own cell, never into a
    // neighbour that shows something else. The second cell past the
    // picture's edge is left out.
    const bool paired = fromSecond || (column < from.columns() && (from.word(column + 1) & kWordWideRight));
    const int64_t cells = g.cells == 2 && paired && cellsFit(column + 1, f.Width, to.width) ? 2 : 1;
    const int64_t width = cells * f.Width, height = f.Height;
    thread_local std::vector<uint8_t> scratch;
    scratch.resize(static_cast<size_t>(width * height));
    uint8_t* cov = scratch.data();
    const bool hidden = (rendition & kRenditionInvisible) || ((rendition & kRenditionBlink) && blinkHidden());
    if (hidden) {
        std::memset(cov, 0, scratch.size());
    } else {
        for (int64_t y = 0; y < height; ++y)
            std::memcpy(cov + y * width, g.coverage + y * g.width, static_cast<size_t>(width));
        if (word & kWordMark)
            for (const char32_t mark : from.marks(column).Mark) {
                if (mark == 0) continue;
                const windows::Glyph m = windows::glyphStore().glyph(f, face, mark, false);
                // Centred over the base; a mark no face has is left out rather
                // than boxed over it.
                if (!fits(m, f, 1) || m.replacement) continue;
                const int64_t left = (width - f.Width) / 2;
                for (int64_t y = 0; y < height; ++y)
                    for (int64_t x = 0; x < f.Width; ++x) {
                        uint8_t& p = cov[y * width + left + x];
                        p = std::max(p, m.coverage[y * f.Width + x]);
                    }
            }
        const Strokes s = strokesOf(height);
        if (rendition & kRenditionDoubleUnderline) {
            inkRows(cov, width, height, s.underline - s.thickness, s.thickness);
            inkRows(cov, width, height, s.underline + s.thickness, s.thickness);
        } else if (rendition & kRenditionUnderline) {
            inkRows(cov, width, height, s.underline, s.thickness);
        }
        if (rendition & kRenditionStrikeThrough) inkRows(cov, width, height, s.strike, s.thickness);
        // Half the coverage is the foreground halfway to the background.
        if (rendition & kRenditionDim)
            for (size_t i = 0; i < scratch.size(); ++i) cov[i] = static_cast<uint8_t>(cov[i] / 2);
    }
    const int64_t x0 = (column - 1) * f.Width, y0 = (line - 1) * f.Height;
    if (secondColour < 0 && cells == 2 && column < from.columns() && (from.word(column + 1) & kWordWideRight))
        secondColour = from.colour(column + 1);
    if (cells == 1 || secondColour < 0 || secondColour == static_cast<int>(fg << 4 | bg)) {
        drawCoverage(to, {cov, width, height, x0, y0}, blendTable(fg, bg));
        return;
    }
    // Halves in different colours: each drawn from a copy of its half.
    thread_local std::vector<uint8_t> half;
    half.resize(static_cast<size_t>(f.Width * height));
    for (int64_t side = 0; side < 2; ++side) {
        for (int64_t y = 0; y < height; ++y)
            std::memcpy(half.data() + y * f.Width, cov + y * width + side * f.Width, static_cast<size_t>(f.Width));
        const unsigned sideFg = side == 0 ? fg : static_cast<unsigned>(secondColour) >> 4;
        const unsigned sideBg = side == 0 ? bg : static_cast<unsigned>(secondColour) & 15;
        drawCoverage(to, {half.data(), f.Width, height, x0 + side * f.Width, y0}, blendTable(sideFg, sideBg));
    }
}

void printSymbolAt(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t column, int64_t line, uint32_t word,
                   bool lag);

}  // namespace

void drawGlyph(const t_Window& w, uint8_t code, unsigned fg, unsigned bg, int64_t column, int64_t line) {
    drawGlyphTo(w.Font, memoryOf(w), code, fg, bg, column, line);
}

void drawCell(const t_Window& w, uint8_t code, uint32_t word, unsigned fg, unsigned bg, int64_t column, int64_t line) {
    if (word == 0) [[likely]]
        drawGlyph(w, code, fg, bg, column, line);
    else
        drawWord(w.Font, memoryOf(w), ScreenLine{w, line}, code, word, fg, bg, column, line);
}

void drawKeptLine(const t_Window& w, const windows::HistoryLine& kept, uint32_t* picture, int64_t width, int64_t line) {
    const t_Font& f = w.Font;
    const Target to{reinterpret_cast<uint8_t*>(picture), width, w.BitDepth, true};
    const int64_t columns = std::min(kept.cells(), f.Width > 0 ? width / f.Width : 0);
    const KeptLine from{kept};
    for (int64_t c = 1; c <= columns; ++c) {
        const uint8_t colour = from.colour(c);
        const uint32_t word = from.word(c);
        if (word == 0)
            drawGlyphTo(f, to, from.byte(c), colour >> 4, colour & 15, c, line);
        else
            drawWord(f, to, from, from.byte(c), word, colour >> 4, colour & 15, c, line);
    }
}

void printSymbolRun(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t c1, int64_t c2, int64_t line) {
    expectRuntimeLock();
    const int64_t index = (line - 1) * w.TextWidth + (c1 - 1);
    // The cells the run cuts two-cell characters from are mended after it.
    if (laggingRun(w, code, c1, c2, line)) {
        printSymbolAt(n, w, code, colour, c1, line, 0, true);
        std::memset(Memory + w.TextMemoryStart + index, code, static_cast<size_t>(c2 - c1 + 1));
        std::memset(Memory + w.colourPlaneStart() + index, Memory[w.colourPlaneStart() + index],
                    static_cast<size_t>(c2 - c1 + 1));
        notePrinted(n, w, c1, c2, line);
        if (w.Cells.allocated()) {
            w.Cells.fill(index, c2 - c1 + 1, 0);
            mendPairs(n, w, c1, c2, line);
        }
        return;
    }
    if (!copyableRun(w, code, c1, c2, line)) {
        for (int64_t c = c1; c <= c2; ++c) printSymbol(n, w, code, colour, c, line, 0);
        mendPairs(n, w, c1, c2, line);
        return;
    }
    // The first cell's pixels are copied: they must be drawn, not noted.
    catchUpPixels(n);
    printSymbolAt(n, w, code, colour, c1, line, 0, false);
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
    if (w.Cells.allocated()) {
        w.Cells.fill(index, c2 - c1 + 1, 0);
        mendPairs(n, w, c1, c2, line);
    }
}

void printSymbol(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t column, int64_t line, uint32_t word) {
    printSymbolAt(n, w, code, colour, column, line, word, mayLag(w));
}

namespace {

void printSymbolAt(uint8_t n, t_Window& w, uint8_t code, uint8_t colour, int64_t column, int64_t line, uint32_t word,
                   bool lag) {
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
    // The cell stores what it is drawn with (its marks are in the plane
    // already), so the glyph can follow later.
    if (lag && column <= w.TextWidth && line <= w.TextHeight && glyphDrawn(w, code)) {
        Memory[w.TextMemoryStart + index] = code;
        Memory[w.colourPlaneStart() + index] = static_cast<uint8_t>(fg << 4 | bg);
        storeWord(w, index, word);
        notePrinted(n, w, column, column, line);
        return;
    }
    catchUpPixels(n);
    if (f.Start <= code && code <= f.End) {
        if (f.Format == kFontFormatGrey)
            drawCell(w, code, word, fg, bg, column, line);
        else if (f.Format == kFontFormatRaw || f.Format == kFontFormatRawCompressed ||
                 f.Format == kFontFormatGreyCompressed)
            zel::logLine("t_PrintSymbol: Font format must be uncompressed grey for text-printing.");
        else
            zel::logLine("t_PrintSymbol: Illegal font format.");
    }
    Memory[w.TextMemoryStart + index] = code;
    Memory[w.colourPlaneStart() + index] = static_cast<uint8_t>(fg << 4 | bg);
    storeWord(w, index, word);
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
    t_Window& w = WindowTable[n];
    // A byte alone: the cell's byte says it all.
    zel::text::printSymbol(n, w, code, colour, column, line, 0);
    if (w.Cells.allocated()) zel::text::mendPairs(n, w, column, column, line);
}
