// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ScreenText.h"

#include "platform/Log.h"
#include "runtime/windows/CellText.h"
#include "runtime/windows/VideoMemory.h"

#include <string_view>
#include <vector>

namespace {

// Cuts the text at each '\r' and joins the trimmed lines again: "ab  \r\r  \r" gives "ab". With a
// lineEnd of "\n" nothing is cut at row ends, so the rows keep their trailing blanks.
std::string tidy(const std::string& text) {
    std::vector<std::string_view> lines;
    std::string_view rest(text);
    for (;;) {
        const size_t cr = rest.find('\r');
        // On the last line cr is npos, and substr then takes all that is left.
        std::string_view line = rest.substr(0, cr);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        lines.push_back(line);
        if (cr == std::string_view::npos) break;
        rest.remove_prefix(cr + 1);
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    std::string out;
    // Trimming only shortens the text, so its old size is enough.
    out.reserve(text.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\r';
        out += lines[i];
    }
    return out;
}

// The screen text, each cell as AppendCellText reads it; name is the
// operation's for the log lines.
std::string screenText(const char* name, uint8_t n, const std::string& lineEnd) {
    // Must come before n indexes WindowTable; needs no lock.
    if (n > 7) {
        zel::logLine(std::string(name) + ": Window is not a graphic window.");
        return {};
    }
    std::string text;
    {
        // Held until all cells are read, and released before tidy works on the copy.
        RuntimeGuard guard;
        const t_Window& w = WindowTable[n];
        if (!MemoryReady.load() || !w.Initialized || !w.hasText()) {
            zel::logLine(std::string(name) + ": Window #" + std::to_string(n) + " not initialized.");
            return {};
        }
        // An estimate of two bytes per cell, 80 x 25 with "\r" giving 25 * 161 = 4025; longer
        // UTF-8 just grows the string. The check keeps a negative size out of the cast.
        if (w.TextWidth > 0 && w.TextHeight > 0)
            text.reserve(static_cast<size_t>(w.TextHeight * (2 * w.TextWidth + static_cast<int64_t>(lineEnd.size()))));
        for (int64_t r = 0; r < w.TextHeight; ++r) {
            for (int64_t c = 0; c < w.TextWidth; ++c)
                zel::windows::AppendCellText(text, zel::windows::CellContentAt(w, r * w.TextWidth + c));
            text += lineEnd;
        }
    }
    // Without a lineEnd the rows run together, blanks included.
    if (lineEnd.empty()) return text;
    return tidy(text);
}

}  // namespace

std::string t_GetScreen(uint8_t n, const std::string& lineEnd) { return screenText("t_GetScreen", n, lineEnd); }

namespace zel::render {
std::string GetScreenAsShown(uint8_t n, const std::string& lineEnd) {
    return screenText("GetScreenAsShown", n, lineEnd);
}
}  // namespace zel::render
