// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/GlyphPageLoader.h"

#include "files/FileUtils.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "render/FontLoader.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace {

constexpr size_t kPageTag = 16, kFirstCodePoint = 20, kCells = 23, kPresent = 24;
// The 32 bytes after kPresent hold 256 bits, as many as a page has cells, which makes a tagged
// header at least 56 bytes long.
constexpr size_t kPageHeader = kPresent + 32;
constexpr uint8_t kTag[4] = {'p', 'a', 'g', 'e'};

std::optional<zel::windows::GlyphPage> invalid(const std::string& name) {
    zel::logLine("LoadGlyphPage: Invalid glyph page \u201E" + name + "\u201C");
    return std::nullopt;
}

}  // namespace

namespace zel::render {
std::optional<windows::GlyphPage> ParseGlyphPage(const std::string& name, std::span<const uint8_t> bytes) {
    t_Font font = ParseFont(name, bytes);
    // Compressed grey data passes, since ParseFont has already expanded it and changed the format.
    // The size must match exactly: cells of 8 x 16 need 256 * 8 * 16 = 32768 bytes.
    if (!font.present() || font.Format != kFontFormatGrey || font.Start != 0 || font.End != 255 || font.Width <= 0 ||
        font.Height <= 0 || font.Data.size() != static_cast<size_t>(256 * font.Width * font.Height))
        return invalid(name);
    windows::GlyphPage page;
    page.Width = font.Width;
    page.Height = font.Height;
    const size_t headerSize = bytes[0];
    // Within the header: the parser has checked that the file is that long.
    const bool tagged =
        headerSize >= kPageHeader && std::equal(std::begin(kTag), std::end(kTag), bytes.begin() + kPageTag);
    if (tagged) {
        // Three bytes, highest first: 01 F6 00 gives 0x01F600.
        page.FirstCodePoint = uint32_t{bytes[kFirstCodePoint]} << 16 | uint32_t{bytes[kFirstCodePoint + 1]} << 8 |
                              bytes[kFirstCodePoint + 2];
        page.Cells = bytes[kCells];
        std::copy_n(bytes.begin() + kPresent, page.Present.size(), page.Present.begin());
        // A page starts at a multiple of 256, at most at the last one in Unicode. The width must
        // divide evenly among the cells, so 16 over 2 cells gives 8 each.
        if ((page.FirstCodePoint & 0xFF) != 0 || page.FirstCodePoint > 0x10FF00 ||
            (page.Cells != 1 && page.Cells != 2) || page.Width % page.Cells != 0)
            return invalid(name);
    } else {
        // An untagged file counts every glyph as present and keeps the page's default first code
        // point and cell count.
        page.Present.fill(0xFF);
    }
    page.Data = std::move(font.Data);
    return page;
}

std::optional<windows::GlyphPage> LoadGlyphPage(const std::string& fileName) {
    const std::string path = zel::platform().resourceFolder() + "/" + fileName;
    std::error_code error;
    // A file that is not there gives no page and no log line, unlike one with invalid contents.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return ParseGlyphPage(fileName, getbinaryfromfile(path));
}
}  // namespace zel::render
