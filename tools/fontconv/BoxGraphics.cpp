#include "tools/fontconv/BoxGraphics.h"

#include "runtime/windows/CellCodes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

enum Arm : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

// The arms of each line shape, in CellLine order.
constexpr unsigned kLineArms[kCellLineShapes] = {
    kLeft | kRight,                // ─
    kUp | kDown,                   // │
    kRight | kDown,                // ┌
    kLeft | kDown,                 // ┐
    kRight | kUp,                  // └
    kLeft | kUp,                   // ┘
    kUp | kDown | kRight,          // ├
    kUp | kDown | kLeft,           // ┤
    kLeft | kRight | kDown,        // ┬
    kLeft | kRight | kUp,          // ┴
    kLeft | kRight | kUp | kDown,  // ┼
};

struct Metrics {
    int w, h, cx, cy, thin, thick;
};

// Lines meet in the cell's centre and reach its edges, so that neighbouring
// cells join into frames.
void drawLine(GlyphSet& g, const Metrics& m, int code, unsigned arms, bool heavy) {
    const int t = heavy ? m.thick : m.thin;
    const int x0 = m.cx - t / 2, x1 = x0 + t;  // the vertical stroke's columns
    const int y0 = m.cy - t / 2, y1 = y0 + t;  // the horizontal stroke's rows
    if (arms & kLeft) g.fill(code, 0, y0, x1, y1);
    if (arms & kRight) g.fill(code, x0, y0, m.w, y1);
    if (arms & kUp) g.fill(code, x0, 0, x1, y1);
    if (arms & kDown) g.fill(code, x0, y0, x1, m.h);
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

// A shade: every `period`-th pixel of a diagonal pattern set.
void drawShade(GlyphSet& g, int code, int period) {
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if ((x + 2 * y) % period == 0) g.ink(code, x, y, 255);
}

}  // namespace

void drawBoxGraphics(GlyphSet& g, int baseline) {
    const int thin = std::max(1, static_cast<int>(std::lround(g.width / 8.0)));
    const Metrics m{g.width, g.height, g.width / 2, g.height / 2, thin, 2 * thin};
    for (int shape = 0; shape < kCellLineShapes; ++shape) {
        drawLine(g, m, kCellLightFirst + shape, kLineArms[shape], false);
        drawLine(g, m, kCellHeavyFirst + shape, kLineArms[shape], true);
    }

    // Blocks split the cell in halves; shades a quarter, a half and three quarters.
    g.fill(kCellFullBlock, 0, 0, g.width, g.height);
    g.fill(kCellUpperHalf, 0, 0, g.width, g.height / 2);
    g.fill(kCellLowerHalf, 0, g.height / 2, g.width, g.height);
    g.fill(kCellLeftHalf, 0, 0, g.width / 2, g.height);
    g.fill(kCellRightHalf, g.width / 2, 0, g.width, g.height);
    drawShade(g, kCellLightShade, 4);
    drawShade(g, kCellMediumShade, 2);
    g.fill(kCellDarkShade, 0, 0, g.width, g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if ((x + 2 * y) % 4 == 0) g.cell(kCellDarkShade)[y * g.width + x] = 0;

    // The diamond of the DEC special graphics.
    const double cx = g.width / 2.0, cy = g.height / 2.0;
    const double r = g.width * 0.45;
    drawShape(g, kCellDiamond, [&](double x, double y) { return std::abs(x - cx) + std::abs(y - cy) * 0.8 <= r; });

    // 160 the no-break space, shown as a shelf on the baseline.
    const int shelfLeft = g.width / 8, shelfRight = g.width - g.width / 8;
    const int shelfTop = std::max(0, baseline - std::max(2, g.height / 8));
    g.fill(160, shelfLeft, baseline - thin + 1, shelfRight, baseline + 1);
    g.fill(160, shelfLeft, shelfTop, shelfLeft + thin, baseline + 1);
    g.fill(160, shelfRight - thin, shelfTop, shelfRight, baseline + 1);
}
