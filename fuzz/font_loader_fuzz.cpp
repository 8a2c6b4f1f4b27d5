// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for the font parser: any bytes must give a font (with or
// without data) and never crash, read out of bounds or exhaust memory. The
// glyph page parser must refuse what is not a whole page of 256 glyphs.
// The streaming expansion inside t_DecompressFont must also agree with the
// two-step unpackcodes + lzwdecompress path.
#include "platform/Log.h"
#include "render/FontLoader.h"
#include "render/GlyphPageLoader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::LogCapture quiet(true);
    const std::span<const uint8_t> bytes(data, size);

    const t_Font font = zel::render::ParseFont("fuzz.font", bytes);
    // A font without a cell size keeps its data: the window refuses it, not the loader.
    if (font.Data.size() > kMaxFontDataBytes + size) __builtin_trap();

    if (const std::optional<zel::windows::GlyphPage> page = zel::render::ParseGlyphPage("fuzz.font", bytes)) {
        if (page->Width <= 0 || page->Height <= 0 || (page->Cells != 1 && page->Cells != 2) ||
            page->Width % page->Cells != 0 || (page->FirstCodePoint & 0xFF) != 0 ||
            page->Data.size() != static_cast<size_t>(256 * page->Width * page->Height))
            __builtin_trap();
    }

    if (size > 0 && size <= 4096) {
        t_Font compressed = EmptyFont;
        compressed.Format = kFontFormatGreyCompressed;
        compressed.Data.assign(bytes.begin(), bytes.end());
        compressed.Data[0] = static_cast<uint8_t>(compressed.Data[0] % 26);  // keep the code list small
        const auto codes = unpackcodes(std::span(compressed.Data).subspan(1), compressed.Data[0]);
        if (t_DecompressFont(compressed).Data != lzwdecompress(codes)) __builtin_trap();
    }
    return 0;
}
