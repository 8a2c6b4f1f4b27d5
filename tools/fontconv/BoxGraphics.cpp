// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/fontconv/BoxGraphics.h"

#include "runtime/windows/CellCodes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace {

enum Weight : char { kNone = '.', kLight = 'l', kHeavy = 'h', kDouble = 'd' };
enum Side { kLeft, kRight, kUp, kDown };

// U+2500..U+257F: the weight of each arm, four letters left, right, up,
// down: "." none, "l" light, "h" heavy, "d" double. Dashes, arcs and
// diagonals are drawn from these with the tables below.
constexpr std::string_view kArms = "ll..hh....ll..hhll..hh....ll..hh"   // U+2500
                                   "ll..hh....ll..hh.l.l.h.l.l.h.h.h"   // U+2508
                                   "l..lh..ll..hh..h.ll..hl..lh..hh."   // U+2510
                                   "l.l.h.l.l.h.h.h..lll.hll.lhl.llh"   // U+2518
                                   ".lhh.hhl.hlh.hhhl.llh.lll.hll.lh"   // U+2520
                                   "l.hhh.hlh.lhh.hhll.lhl.llh.lhh.l"   // U+2528
                                   "ll.hhl.hlh.hhh.hlll.hll.lhl.hhl."   // U+2530
                                   "llh.hlh.lhh.hhh.llllhllllhllhhll"   // U+2538
                                   "llhllllhllhhhlhllhhlhllhlhlhhhhl"   // U+2540
                                   "hhlhhlhhlhhhhhhhll..hh....ll..hh"   // U+2548
                                   "dd....dd.d.l.l.d.d.dd..ll..dd..d"   // U+2550
                                   ".dl..ld..dd.d.l.l.d.d.d..dll.ldd"   // U+2558
                                   ".dddd.lll.ddd.dddd.lll.ddd.dddl."   // U+2560
                                   "lld.ddd.ddlllldddddd.l.ll..ll.l."   // U+2568
                                   ".ll.............l.....l..l.....l"   // U+2570
                                   "h.....h..h.....hlh....lhhl....hl";  // U+2578
static_assert(kArms.size() == 4 * 0x80);

// Dashed lines: the number of dashes.
struct Dashes {
    char32_t first;  // the light horizontal; +1 heavy, +2 light vertical, +3 heavy vertical
    int count;
};
constexpr Dashes kDashes[] = {{U'\u2504', 3}, {U'\u2508', 4}, {U'\u254C', 2}};

struct Metrics {
    int w, h, cx, cy, thin, thick;
};

Metrics metricsOf(const GlyphSet& g) {
    const int thin = std::max(1, static_cast<int>(std::lround(g.width / 8.0)));
    return {g.width, g.height, g.width / 2, g.height / 2, thin, 2 * thin};
}

// Where a stroke of this weight lies across its direction, around centre c:
// a double line is two thin strokes a thin stroke apart.
struct Span {
    int lo, hi;
};
Span spanOf(const Metrics& m, int c, char weight) {
    const int lo = c - m.thin / 2;
    switch (weight) {
    case kHeavy: return {c - m.thick / 2, c - m.thick / 2 + m.thick};
    case kDouble: return {lo - m.thin, lo + 2 * m.thin};
    default: return {lo, lo + m.thin};
    }
}

// Anti-aliased shape: coverage from 4 x 4 samples per pixel; the predicate
// takes coordinates in pixels from the cell's top left.
void drawShape(GlyphSet& g, int code, const std::function<bool(double, double)>& inside) {
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            g.ink(code, x, y, hits * 255 / 16);
        }
}

// The lines of one cell. Arms meet in the cell's centre and reach its edges,
// so that neighbouring cells join into frames. A double arm is its outer band
// with the channel between its strokes cut out again, which makes corners and
// junctions of double lines come out right; single arms are painted last and
// stop at the nearer stroke of a double line that passes through (or cross
// both when they pass through themselves).
class Lines {
public:
    Lines(GlyphSet& g, int code, std::string_view arms) : g_(g), code_(code), m_(metricsOf(g)) {
        for (int s = 0; s < 4; ++s) arm_[s] = arms[s];
    }

    void draw() {
        for (int s = 0; s < 4; ++s)
            if (arm_[s] == kDouble) paint(s, outerStart(s), spanAcross(s, kDouble), 255);
        for (int s = 0; s < 4; ++s)
            if (arm_[s] == kDouble) cut(s);
        for (int s = 0; s < 4; ++s)
            if (arm_[s] == kLight || arm_[s] == kHeavy) paint(s, singleStart(s), spanAcross(s, arm_[s]), 255);
    }

    // A line split into `count` dashes along its direction.
    void drawDashed(int count) {
        const bool horizontal = arm_[kLeft] != kNone;
        const char weight = horizontal ? arm_[kLeft] : arm_[kUp];
        const Span across = spanAcross(horizontal ? kLeft : kUp, weight);
        const int length = horizontal ? m_.w : m_.h;
        for (int i = 0; i < count; ++i) {
            const int start = i * length / count, end = (i + 1) * length / count;
            const int gap = std::max(1, (end - start) / 3);
            const int a = start + gap / 2, b = end - (gap - gap / 2);
            if (horizontal)
                g_.fill(code_, a, across.lo, b, across.hi);
            else
                g_.fill(code_, across.lo, a, across.hi, b);
        }
    }

    // A quarter circle joining the two arms, tangent to both, with straight
    // ends where the circle does not reach the edges.
    void drawArc() {
        const double half = m_.thin / 2.0;
        const double xc = spanOf(m_, m_.cx, kLight).lo + half, yc = spanOf(m_, m_.cy, kLight).lo + half;
        const int sx = arm_[kRight] != kNone ? 1 : -1, sy = arm_[kDown] != kNone ? 1 : -1;
        const double r = std::min(sx > 0 ? m_.w - xc : xc, sy > 0 ? m_.h - yc : yc);
        const double ox = xc + sx * r, oy = yc + sy * r;  // the circle's centre
        drawShape(g_, code_, [&](double x, double y) {
            if ((x - ox) * sx > 0 || (y - oy) * sy > 0) {
                // Beyond the quarter: the straight continuations.
                const bool vertical = (y - oy) * sy >= 0 && std::abs(x - xc) <= half;
                const bool horizontal = (x - ox) * sx >= 0 && std::abs(y - yc) <= half;
                return vertical || horizontal;
            }
            return std::abs(std::hypot(x - ox, y - oy) - r) <= half;
        });
    }

private:
    bool horizontal(int side) const { return side == kLeft || side == kRight; }
    // The arms across this one's direction.
    char across(int side, int which) const { return arm_[horizontal(side) ? kUp + which : kLeft + which]; }
    bool acrossHas(int side, char weight) const { return across(side, 0) == weight || across(side, 1) == weight; }
    char widestAcross(int side) const {
        for (char weight : {kDouble, kHeavy, kLight})
            if (acrossHas(side, weight)) return weight;
        return kNone;
    }
    int centreAcross(int side) const { return horizontal(side) ? m_.cx : m_.cy; }
    Span spanAcross(int side, char weight) const { return spanOf(m_, horizontal(side) ? m_.cy : m_.cx, weight); }
    // The span, along this arm's direction, of the lines crossing it.
    Span crossing(int side, char weight) const { return spanOf(m_, centreAcross(side), weight); }

    // Where a double arm's band starts, counted from the centre outward.
    Span outerStart(int side) const {
        const char widest = widestAcross(side);
        return crossing(side, widest == kNone ? static_cast<char>(kLight) : widest);
    }

    Span singleStart(int side) const {
        const char widest = widestAcross(side);
        if (widest == kNone) return crossing(side, arm_[side]);
        if (widest != kDouble) return crossing(side, widest);
        const Span d = crossing(side, kDouble);
        const bool through = across(side, 0) == kDouble && across(side, 1) == kDouble;
        const char opposite = arm_[side ^ 1];
        if (!through || opposite == kLight || opposite == kHeavy) return d;
        // Ends on the nearer stroke of a double line passing by.
        const Span channel = crossing(side, kLight);
        return (side == kRight || side == kDown) ? Span{channel.hi, d.hi} : Span{d.lo, channel.lo};
    }

    // Fills the arm from the centre (start: lo for arms going right or down,
    // hi for those going left or up) to the cell's edge.
    void paint(int side, Span start, Span across, int value) {
        const int edge = horizontal(side) ? m_.w : m_.h;
        const int a = (side == kRight || side == kDown) ? start.lo : 0;
        const int b = (side == kRight || side == kDown) ? edge : start.hi;
        if (horizontal(side))
            fill(a, across.lo, b, across.hi, value);
        else
            fill(across.lo, a, across.hi, b, value);
    }

    void cut(int side) { paint(side, crossing(side, kLight), spanAcross(side, kLight), 0); }

    void fill(int x0, int y0, int x1, int y1, int value) {
        if (value > 0) {
            g_.fill(code_, x0, y0, x1, y1, value);
            return;
        }
        for (int y = std::max(0, y0); y < std::min(m_.h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(m_.w, x1); ++x) g_.cell(code_)[y * m_.w + x] = 0;
    }

    GlyphSet& g_;
    int code_;
    Metrics m_;
    char arm_[4];
};

std::string_view armsOf(char32_t cp) { return kArms.substr(4 * (cp - 0x2500), 4); }

void drawDiagonals(GlyphSet& g, int code, bool rising, bool falling) {
    const double w = g.width, h = g.height, length = std::hypot(w, h);
    const double half = std::max(1, static_cast<int>(std::lround(g.width / 8.0))) / 2.0 + 0.25;
    drawShape(g, code, [&](double x, double y) {
        // Distances from the lines through the corners.
        const double toFalling = std::abs(h * x - w * y) / length;
        const double toRising = std::abs(h * x + w * y - w * h) / length;
        return (falling && toFalling <= half) || (rising && toRising <= half);
    });
}

// A shade: every `period`-th pixel of a diagonal pattern set.
void drawShade(GlyphSet& g, int code, int period) {
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if ((x + 2 * y) % period == 0) g.ink(code, x, y, 255);
}

void drawDarkShade(GlyphSet& g, int code) {
    g.fill(code, 0, 0, g.width, g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if ((x + 2 * y) % 4 == 0) g.cell(code)[y * g.width + x] = 0;
}

int eighths(int size, int n) { return static_cast<int>(std::lround(size * n / 8.0)); }

// U+2580..U+259F.
void drawBlock(GlyphSet& g, int code, char32_t cp) {
    const int w = g.width, h = g.height, hw = w / 2, hh = h / 2;
    const int i = static_cast<int>(cp - 0x2580);
    if (i >= 1 && i <= 8) {
        g.fill(code, 0, h - eighths(h, i), w, h);  // lower eighths, 8 the full block
    } else if (i >= 9 && i <= 15) {
        g.fill(code, 0, 0, eighths(w, 16 - i), h);  // left seven eighths down to one
    } else {
        // Quadrants: upper left, upper right, lower left, lower right.
        constexpr unsigned kUL = 1, kUR = 2, kLL = 4, kLR = 8;
        unsigned q = 0;
        switch (cp) {
        case U'\u2580': q = kUL | kUR; break;
        case U'\u2590': q = kUR | kLR; break;
        case U'\u2591': drawShade(g, code, 4); return;
        case U'\u2592': drawShade(g, code, 2); return;
        case U'\u2593': drawDarkShade(g, code); return;
        case U'\u2594': g.fill(code, 0, 0, w, eighths(h, 1)); return;
        case U'\u2595': g.fill(code, w - eighths(w, 1), 0, w, h); return;
        case U'\u2596': q = kLL; break;
        case U'\u2597': q = kLR; break;
        case U'\u2598': q = kUL; break;
        case U'\u2599': q = kUL | kLL | kLR; break;
        case U'\u259A': q = kUL | kLR; break;
        case U'\u259B': q = kUL | kUR | kLL; break;
        case U'\u259C': q = kUL | kUR | kLR; break;
        case U'\u259D': q = kUR; break;
        case U'\u259E': q = kUR | kLL; break;
        case U'\u259F': q = kUR | kLL | kLR; break;
        default: break;
        }
        if (q & kUL) g.fill(code, 0, 0, hw, hh);
        if (q & kUR) g.fill(code, hw, 0, w, hh);
        if (q & kLL) g.fill(code, 0, hh, hw, h);
        if (q & kLR) g.fill(code, hw, hh, w, h);
    }
}

// U+2800..U+28FF: dots 1..3 and 7 down the left column, 4..6 and 8 down the
// right, one bit each from the lowest.
void drawBraille(GlyphSet& g, int code, char32_t cp) {
    constexpr int kColumn[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    constexpr int kRow[8] = {0, 1, 2, 0, 1, 2, 3, 3};
    const unsigned bits = cp - 0x2800;
    const double r = std::max(0.75, std::min(g.width / 4.0, g.height / 8.0) * 0.6);
    drawShape(g, code, [&](double x, double y) {
        for (int dot = 0; dot < 8; ++dot) {
            if (!(bits & (1u << dot))) continue;
            const double dx = x - g.width * (2 * kColumn[dot] + 1) / 4.0;
            const double dy = y - g.height * (2 * kRow[dot] + 1) / 8.0;
            if (dx * dx + dy * dy <= r * r) return true;
        }
        return false;
    });
}

}  // namespace

bool isDrawnCharacter(char32_t cp) { return (cp >= 0x2500 && cp <= 0x259F) || (cp >= 0x2800 && cp <= 0x28FF); }

bool drawCharacter(GlyphSet& g, int code, char32_t cp) {
    if (cp >= 0x2800 && cp <= 0x28FF) {
        drawBraille(g, code, cp);
        return true;
    }
    if (cp >= 0x2580 && cp <= 0x259F) {
        drawBlock(g, code, cp);
        return true;
    }
    if (cp < 0x2500 || cp > 0x257F) return false;
    Lines lines(g, code, armsOf(cp));
    if (cp >= U'\u2571' && cp <= U'\u2573') {
        drawDiagonals(g, code, cp != U'\u2572', cp != U'\u2571');
        return true;
    }
    if (cp >= U'\u256D' && cp <= U'\u2570') {
        lines.drawArc();
        return true;
    }
    for (const Dashes& d : kDashes)
        if (cp >= d.first && cp < d.first + 4) {
            lines.drawDashed(d.count);
            return true;
        }
    lines.draw();
    return true;
}

void drawBoxGraphics(GlyphSet& g, int baseline) {
    for (int cell = 0; cell < 256; ++cell) {
        const char32_t cp = CellCodePoint(static_cast<uint8_t>(cell));
        if (cell >= 127 && cell < kCellDiamond) drawCharacter(g, cell, cp);
    }

    // The diamond of the DEC special graphics.
    const double cx = g.width / 2.0, cy = g.height / 2.0;
    const double r = g.width * 0.45;
    drawShape(g, kCellDiamond, [&](double x, double y) { return std::abs(x - cx) + std::abs(y - cy) * 0.8 <= r; });

    // 160 the no-break space, shown as a shelf on the baseline.
    const int thin = metricsOf(g).thin;
    const int shelfLeft = g.width / 8, shelfRight = g.width - g.width / 8;
    const int shelfTop = std::max(0, baseline - std::max(2, g.height / 8));
    g.fill(160, shelfLeft, baseline - thin + 1, shelfRight, baseline + 1);
    g.fill(160, shelfLeft, shelfTop, shelfLeft + thin, baseline + 1);
    g.fill(160, shelfRight - thin, shelfTop, shelfRight, baseline + 1);
}
