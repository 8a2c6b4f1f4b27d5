#include "BoxGraphics.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

enum Arm : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

struct BoxPiece {
    int code;
    unsigned arms;
    bool thick;
};

// Lines meet in the cell's centre and reach its edges, so that neighbouring
// cells join into frames.
constexpr BoxPiece kBoxPieces[] = {
    {134, kRight | kDown, false},         {135, kLeft | kDown, false},           // ┌ ┐
    {136, kRight | kUp, false},           {137, kLeft | kUp, false},             // └ ┘
    {138, kUp | kDown, false},            {139, kUp | kDown, true},              // │ ┃
    {140, kLeft | kRight, false},         {141, kLeft | kRight, true},           // ─ ━
    {142, kUp | kDown | kRight, false},   {143, kUp | kDown | kLeft, false},     // ├ ┤
    {144, kLeft | kRight | kDown, false}, {145, kLeft | kRight | kUp, false},    // ┬ ┴
    {146, kLeft | kRight | kUp | kDown, false},                                  // ┼
    {147, kRight | kDown, true},          {148, kLeft | kDown, true},            // ┏ ┓
    {149, kRight | kUp, true},            {150, kLeft | kUp, true},              // ┗ ┛
    {151, kUp | kDown | kRight, true},    {152, kUp | kDown | kLeft, true},      // ┣ ┫
    {153, kLeft | kRight | kDown, true},  {158, kLeft | kRight | kUp, true},     // ┳ ┻
    {154, kLeft, false},                  {155, kRight, false},                  // ╴ ╶
    {156, kUp, false},                    {157, kDown, false},                   // ╵ ╷
};

struct Metrics {
    int w, h, cx, cy, thin, thick;
};

void drawPiece(GlyphSet& g, const Metrics& m, const BoxPiece& p) {
    const int t = p.thick ? m.thick : m.thin;
    const int x0 = m.cx - t / 2, x1 = x0 + t;  // the vertical stroke's columns
    const int y0 = m.cy - t / 2, y1 = y0 + t;  // the horizontal stroke's rows
    if (p.arms & kLeft) g.fill(p.code, 0, y0, x1, y1);
    if (p.arms & kRight) g.fill(p.code, x0, y0, m.w, y1);
    if (p.arms & kUp) g.fill(p.code, x0, 0, x1, y1);
    if (p.arms & kDown) g.fill(p.code, x0, y0, x1, m.h);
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

} // namespace

void drawBoxGraphics(GlyphSet& g, int baseline) {
    const int thin = std::max(1, static_cast<int>(std::lround(g.width / 8.0)));
    const Metrics m{g.width, g.height, g.width / 2, g.height / 2, thin, 2 * thin};
    for (const BoxPiece& p : kBoxPieces) drawPiece(g, m, p);

    // 127 medium shade, 129 full block.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if ((x + y) % 2 == 0) g.ink(127, x, y, 255);
    g.fill(129, 0, 0, g.width, g.height);

    const double cx = g.width / 2.0, cy = g.height / 2.0;
    const double r = g.width * 0.38;
    // 128 bullet, 133 circle.
    drawShape(g, 128, [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r * 0.75; });
    drawShape(g, 133, [&](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        return d <= r && d >= r - std::max(1.0, g.width / 8.0);
    });
    // 130 and 132: triangles pointing left and right.
    const double half = g.width * 0.4;
    const double left = cx - half * 0.8, right = cx + half * 0.8;
    drawShape(g, 130, [&](double x, double y) {
        return x >= left && x <= right && std::abs(y - cy) <= half * (x - left) / (right - left);
    });
    drawShape(g, 132, [&](double x, double y) {
        return x >= left && x <= right && std::abs(y - cy) <= half * (right - x) / (right - left);
    });
    // 131 double horizontal line, 159 a thick bar: both copy as "=".
    const int gap = 2 * thin;
    g.fill(131, 0, m.cy - gap / 2 - thin, g.width, m.cy - gap / 2);
    g.fill(131, 0, m.cy + gap / 2, g.width, m.cy + gap / 2 + thin);
    g.fill(159, 0, m.cy - g.height / 8, g.width, m.cy + g.height / 8);
    // 160 the no-break space, shown as a shelf on the baseline.
    const int shelfLeft = g.width / 8, shelfRight = g.width - g.width / 8;
    const int shelfTop = std::max(0, baseline - std::max(2, g.height / 8));
    g.fill(160, shelfLeft, baseline - thin + 1, shelfRight, baseline + 1);
    g.fill(160, shelfLeft, shelfTop, shelfLeft + thin, baseline + 1);
    g.fill(160, shelfRight - thin, shelfTop, shelfRight, baseline + 1);
}
