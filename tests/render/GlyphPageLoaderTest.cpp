// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/GlyphPageLoader.h"

#include "support/RuntimeFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using zel::render::LoadGlyphPage;
using zel::render::ParseGlyphPage;
using zel::windows::GlyphPage;

namespace {

using Bytes = std::vector<uint8_t>;

// Checks how a font file becomes a glyph page: 256 glyphs, the code point of the first, the number
// of cells each covers and bits telling which exist. PageFile describes a small valid file; a test
// changes its fields, lets bytes() write it out and passes the result to ParseGlyphPage in memory.
// Only the last test needs the runtime, because LoadGlyphPage finds its file by name in the
// resource folder. A malformed page is refused with a log line, an absent one without.
constexpr int kW = 2, kH = 3;

// A page file, uncompressed: 16 header bytes, the page extension, the glyphs.
struct PageFile {
    // The header size of 56 is 16 fixed bytes, 4 of tag, 3 of code point, 1 of cell count and 32
    // of glyph bits.
    int headerSize = 56, format = 2, start = 0, end = 255, width = kW, height = kH;
    Bytes tag = {'p', 'a', 'g', 'e'};
    uint32_t first = 0x2500;
    int cells = 1;
    // Not derived from width and height: a test that changes the cell size must set this too if
    // the length is to match.
    size_t glyphBytes = 256 * kW * kH;

    Bytes bytes() const {
        Bytes b = {static_cast<uint8_t>(headerSize),
                   'k',
                   'v',
                   'f',
                   'n',
                   static_cast<uint8_t>(format),
                   0,
                   0,
                   0,
                   0,
                   static_cast<uint8_t>(start),
                   static_cast<uint8_t>(end),
                   static_cast<uint8_t>(width),
                   static_cast<uint8_t>(height),
                   0,
                   0};
        Bytes extension = tag;
        // Three bytes, high one first; the conversion to uint8_t keeps the low 8 bits of each
        // shift, so 0x2500 becomes 00 25 00.
        for (uint8_t v : {first >> 16, first >> 8, first}) extension.push_back(v);
        extension.push_back(static_cast<uint8_t>(cells));
        // The highest bit belongs to the lowest glyph: 0xA0 is 1010 0000, which sets 0 and 2.
        for (int i = 0; i < 32; ++i) extension.push_back(i == 0 ? 0xA0 : 0);  // glyphs 0 and 2
        // The header size decides how much of the extension is written: 16 drops it entirely, and
        // a smaller size is held at 0 instead of turning negative.
        extension.resize(std::max(0, headerSize - 16), 0);
        b.insert(b.end(), extension.begin(), extension.end());
        // Each pixel of a glyph holds the glyph's own number, so reading glyph 200 must give 200
        // up to its last byte.
        for (size_t i = 0; i < glyphBytes; ++i) b.push_back(static_cast<uint8_t>(i / (kW * kH)));
        return b;
    }
};

TEST(GlyphPageLoaderTest, APageFileGivesItsGlyphsAndWhichExist) {
    zel::LogCapture log(true);
    const std::optional<GlyphPage> page = ParseGlyphPage("p.font", PageFile{}.bytes());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->FirstCodePoint, 0x2500u);
    EXPECT_EQ(page->Cells, 1);
    EXPECT_EQ(page->Width, kW);
    EXPECT_EQ(page->Height, kH);
    EXPECT_TRUE(page->has(0));
    EXPECT_FALSE(page->has(1));
    EXPECT_TRUE(page->has(2));
    EXPECT_FALSE(page->has(255));
    EXPECT_EQ(page->glyph(200)[kW * kH - 1], 200);
    EXPECT_TRUE(log.lines().empty());

    // Two cells wide: the width holds both.
    PageFile wide;
    wide.width = 2 * kW;
    wide.cells = 2;
    wide.glyphBytes = 256 * 2 * kW * kH;
    EXPECT_EQ(ParseGlyphPage("w.font", wide.bytes())->Cells, 2);
}

TEST(GlyphPageLoaderTest, AFontWithoutThePageExtensionIsPageZeroWithEveryGlyph) {
    PageFile plain;
    plain.headerSize = 16;
    const std::optional<GlyphPage> page = ParseGlyphPage("MenloBold 2x3.font", plain.bytes());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->FirstCodePoint, 0u);
    for (int i = 0; i < 256; ++i) EXPECT_TRUE(page->has(static_cast<uint8_t>(i)));
}

TEST(GlyphPageLoaderTest, MalformedPagesAreRefused) {
    zel::LogCapture log(true);
    // One broken file; its remaining fields are kept consistent where needed, so that the rule
    // named in the text is the one that refuses it.
    struct Case {
        const char* what;
        PageFile file;
        size_t cut = 0;  // bytes taken off the end
    } cases[] = {
        {"a raw font",
         [] {
             PageFile f;
             f.format = 0;
             return f;
         }()},
        {"not all 256 codes",
         [] {
             PageFile f;
             f.start = 32;
             return f;
         }()},
        {"one code short",
         [] {
             PageFile f;
             f.end = 254;
             return f;
         }()},
        {"no cell width",
         [] {
             PageFile f;
             f.width = 0;
             return f;
         }()},
        {"data short of 256 glyphs", PageFile{}, 1},
        {"data beyond 256 glyphs",
         [] {
             PageFile f;
             f.glyphBytes += 1;
             return f;
         }()},
        {"a page not on a boundary of 256",
         [] {
             PageFile f;
             f.first = 0x2501;
             return f;
         }()},
        {"beyond Unicode",
         [] {
             PageFile f;
             // 0x10FFFF is the last code point. This value still lies on a boundary of 256, so
             // only the range is wrong.
             f.first = 0x110000;
             return f;
         }()},
        {"three cells",
         [] {
             PageFile f;
             // Width and data length fit three cells, leaving the count itself as the only reason
             // to refuse.
             f.cells = 3;
             f.width = 3 * kW;
             f.glyphBytes = 256 * 3 * kW * kH;
             return f;
         }()},
        {"no cells",
         [] {
             PageFile f;
             f.cells = 0;
             return f;
         }()},
        {"a width two cells cannot share",
         [] {
             PageFile f;
             f.cells = 2;
             // Three pixels cannot be halved between two cells, though the data length agrees with
             // the width.
             f.width = 3;
             f.glyphBytes = 256 * 3 * kH;
             return f;
         }()},
        {"a header longer than the file", PageFile{}, 256 * kW * kH + 1},
        {"not a font",
         [] {
             PageFile f;
             f.headerSize = 4;
             return f;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.file.bytes();
        // For the header case this leaves 55 of 1592 bytes, one short of the 56 the header claims.
        bytes.resize(bytes.size() - std::min(c.cut, bytes.size()));
        log.clear();
        EXPECT_FALSE(ParseGlyphPage("bad.font", bytes));
        EXPECT_FALSE(log.lines().empty());
    }
    // A tag other than "page" is a longer header of a plain font, which is page 0.
    PageFile other;
    other.tag = {'p', 'a', 'g', 'x'};
    EXPECT_EQ(ParseGlyphPage("x.font", other.bytes())->FirstCodePoint, 0u);
}

class GlyphPageFileTest : public RuntimeFixture {};

TEST_F(GlyphPageFileTest, AMissingFileIsNoPageAndNoLogLine) {
    const std::string folder = ::testing::TempDir() + "/glyphpages-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    zel::HeadlessOptions options;
    options.resourceFolder = folder;
    start(options);
    {
        // The inner scope closes the stream, so the file is complete before it is loaded.
        std::ofstream out(folder + "/MenloRegular 2x3 U+25.font", std::ios::binary);
        const Bytes bytes = PageFile{}.bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_TRUE(LoadGlyphPage("MenloRegular 2x3 U+25.font"));
    EXPECT_FALSE(LoadGlyphPage("MenloRegular 2x3 U+26.font"));
    // Covers both loads: neither a good page nor an absent one writes to the log.
    EXPECT_TRUE(log.lines().empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
