// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 256 glyph cells of Width x Height coverage bytes, row by row, code 0 first.
#include <algorithm>
#include <cstdint>
#include <vector>

struct GlyphSet {
    GlyphSet(int width, int height)
            : width(width), height(height), data(static_cast<size_t>(256 * width * height), 0) {}

    uint8_t* cell(int code) { return data.data() + static_cast<size_t>(code) * width * height; }

    // Adds coverage to one pixel; anything outside the cell is clipped.
    void ink(int code, int x, int y, int value) {
        if (x < 0 || y < 0 || x >= width || y >= height || value <= 0) return;
        uint8_t& p = cell(code)[y * width + x];
        p = static_cast<uint8_t>(std::min(255, p + value));
    }

    void fill(int code, int x0, int y0, int x1, int y1, int value = 255) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink(code, x, y, value);
    }

    int width, height;
    std::vector<uint8_t> data;
};
