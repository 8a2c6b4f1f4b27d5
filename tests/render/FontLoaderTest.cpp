// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/FontLoader.h"

#include "runtime/windows/VideoMemory.h"
#include "support/RuntimeFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Checks how the bytes of a font file become a t_Font, from header fields through bit unpacking
// and LZW expansion to opening a window with the result. Small helpers join a 16-byte header and
// data into a file in memory, which the first fixture parses without a runtime, watching the log.
// The second fixture starts a runtime on a temporary folder, so that fonts are also loaded by name
// and handed to t_InitWindow. Failures show in two ways: a malformed header gives a log line,
// while data that cannot be expanded just comes back empty.
Bytes header(int format, int width = 8, int height = 16, int headerSize = 16) {
    return {static_cast<uint8_t>(headerSize),
            'k',
            'v',
            'f',
            'n',
            static_cast<uint8_t>(format),
            0,
            0,
            0,
            0,
            0,
            255,
            static_cast<uint8_t>(width),
            static_cast<uint8_t>(height),
            0,
            0};
}

// The left operand is a copy that grows and is returned, so a chain of + leaves its named operands
// unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Codes of the given width, most significant bit first, zero-padded.
Bytes packed(std::initializer_list<int64_t> codes, int width) {
    // The width byte comes before the bit stream: packed({97, 98}, 9) gives 9, 0x30, 0x98, 0x80,
    // the 18 code bits followed by six zero bits.
    Bytes out{static_cast<uint8_t>(width)};
    int bits = 0;
    uint8_t current = 0;
    for (int64_t code : codes)
        for (int bit = width - 1; bit >= 0; --bit) {
            current = static_cast<uint8_t>(current << 1 | ((code >> bit) & 1));
            if (++bits == 8) {
                out.push_back(current);
                bits = 0;
                current = 0;
            }
        }
    // The last bits move to the top of their byte. The padding is at most 7 bits, too short to be
    // read as another 9-bit code.
    if (bits) out.push_back(static_cast<uint8_t>(current << (8 - bits)));
    return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The name matters only for the log: the refusal messages below quote it.
t_Font parse(const Bytes& bytes) { return zel::render::ParseFont("Test.font", bytes); }

class FontLoaderTest : public ::testing::Test {
protected:
    zel::LogCapture log{true};
};

TEST_F(FontLoaderTest, ReadsTheFixedFieldsAndTheDataAfterTheHeader) {
    // Size is read with the high byte first and claims far more than the four data bytes present,
    // and codes 32..126 would need more too; the file still loads without a log line, so neither
    // is checked against the data here.
    const Bytes file =
        Bytes{16, 'k', 'v', 'f', 'n', 2, 0x01, 0x02, 0x03, 0x04, 32, 126, 8, 16, 0x0A, 0x0B} + Bytes{1, 2, 3, 250};
    const t_Font font = parse(file);
    EXPECT_EQ(font.HeaderSize, 16);
    EXPECT_EQ(font.Identifier, FontIdentifier);
    EXPECT_EQ(font.Format, 2);
    EXPECT_EQ(font.Size, 0x01020304);
    EXPECT_EQ(font.Start, 32);
    EXPECT_EQ(font.End, 126);
    EXPECT_EQ(font.Width, 8);
    EXPECT_EQ(font.Height, 16);
    EXPECT_EQ(font.Reserved, 0x0A0B);
    EXPECT_EQ(font.Data, (Bytes{1, 2, 3, 250}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FontLoaderTest, HeaderSizeOnlyFixesWhereTheDataBegins) {
    // A longer header: the extra bytes are skipped, the fields stay where they are.
    Bytes file = header(2, 8, 16, 20) + Bytes{9, 9, 9, 9, 7, 7};
    // Data begins at offset 20, past the four 9s.
    EXPECT_EQ(parse(file).Data, (Bytes{7, 7}));
    EXPECT_EQ(parse(file).Width, 8);
    // A file shorter than 16 bytes has no Reserved field.
    file = Bytes{14, 'k', 'v', 'f', 'n', 2, 0, 0, 0, 0, 0, 0, 1, 1, 0x55};
    // The file has 15 bytes and Reserved would take offsets 14 and 15, so it stays 0; with a
    // header size of 14, offset 14 is already data.
    EXPECT_EQ(parse(file).Reserved, 0);
    EXPECT_EQ(parse(file).Data, Bytes{0x55});
}

// A malformed file and what is left in the font after its refusal. The header size and identifier
// are the values from the file if they are what was refused, otherwise the usual 16 and "kvfn".
struct FailureCase {
    const char* what;
    Bytes bytes;
    const char* logLine;  // nullptr: none expected
    int64_t headerSize;
    std::array<uint8_t, 4> identifier;
};

TEST_F(FontLoaderTest, RefusedFilesGiveOneLogLineAndNoData) {
    const std::array<uint8_t, 4> kvfn = FontIdentifier;
    const char* couldNotLoad = "t_LoadFontResource: Could not load file \u201ETest.font\u201C";
    // The header size is judged before the identifier and the other fields: 200 in a 25-byte file
    // and 2 in a one-byte file are both reported as such. A size that fits, in a file too short
    // for the fields, gives the general message instead. A header that ends exactly at the end of
    // the file is valid in size but leaves no data, which also counts as not loaded.
    std::vector<FailureCase> cases = {
        {"empty", {}, couldNotLoad, 16, kvfn},
        {"header size beyond the end", Bytes{200} + text("kvfn") + Bytes(20, 1),
         "t_LoadFontResource: Invalid header size", 200, kvfn},
        {"one byte header size 2", Bytes{2}, "t_LoadFontResource: Invalid header size", 2, kvfn},
        {"too short for an identifier", Bytes{1, 'k', 'v', 'f'}, couldNotLoad, 16, kvfn},
        {"too short for the cell size", Bytes{0} + text("kvfn") + Bytes{2, 0, 0, 0, 0, 0, 0, 8}, couldNotLoad, 16,
         kvfn},
        {"nothing after the header", header(2), couldNotLoad, 16, kvfn},
    };
    // Offsets 1..4 of the file are entries 0..3 of the identifier. Spoiling them one at a time
    // shows that all four are compared.
    for (int i = 1; i <= 4; ++i) {
        Bytes file = header(2) + Bytes{1, 2};
        file[i] = 'x';
        std::array<uint8_t, 4> id = kvfn;
        id[i - 1] = 'x';
        cases.push_back({"wrong identifier byte", file, "t_LoadFontResource: Invalid file type", 16, id});
    }
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const t_Font font = parse(c.bytes);
        EXPECT_TRUE(font.Data.empty());
        EXPECT_EQ(font.HeaderSize, c.headerSize);
        EXPECT_EQ(font.Identifier, c.identifier);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine});
    }
}

// A file's format and data, and what they become. A compressed format drops by 100 (102 to 2, 100
// to 0) even if the expansion fails and the data ends up empty.
struct ExpansionCase {
    const char* what;
    int format;
    Bytes data;
    int expectedFormat;
    Bytes expectedData;
};

TEST_F(FontLoaderTest, AZeroCellSizeIsLoadedForTheWindowToRefuse) {
    for (const auto& [width, height] : {std::pair{0, 16}, std::pair{8, 0}}) {
        log.clear();
        const t_Font font = parse(header(2, width, height) + Bytes{1, 2});
        EXPECT_EQ(font.Width, width);
        EXPECT_EQ(font.Height, height);
        EXPECT_EQ(font.Data, (Bytes{1, 2}));
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(FontLoaderTest, CompressedDataIsExpanded) {
    // In the first case 97 and 98 give a and b, and 256 is then "ab". Code 258 is the entry just
    // being made: the previous string plus its own first letter, "aba", which makes "abababa" in
    // all. After that 259 is the next free code, so 260 is refused. In the case of huge width with
    // small codes, 512 bits hold two codes of 255 bits, both 0, and two bits are left over.
    const std::vector<ExpansionCase> cases = {
        {"abababa", 102, packed({97, 98, 256, 258}, 9), 2, text("abababa")},
        {"undefined code", 102, packed({97, 98, 256, 300}, 9), 2, {}},
        {"code beyond the next free one", 102, packed({97, 98, 256, 258, 260}, 9), 2, {}},
        {"first code not a root", 100, packed({256, 97}, 9), 0, {}},
        {"width only", 100, Bytes{9}, 0, {}},
        {"width 0", 102, Bytes{0, 97, 98}, 2, {}},
        {"width 8, bytes as roots", 102, Bytes{8, 'x', 'y'}, 2, text("xy")},
        {"leftover bits ignored", 102, Bytes{12, 0x06, 0x10, 0x62, 0xFF}, 2, text("ab")},
        {"format 0 compressed", 100, packed({120, 256, 257}, 9), 0, text("xxxxxx")},
        {"huge width, huge code", 102, Bytes{255} + Bytes(64, 0xFF), 2, {}},
        {"huge width, small codes", 102, Bytes{255} + Bytes(64, 0), 2, Bytes{0, 0}},
        {"format 101 left alone", 101, packed({97, 98}, 9), 101, packed({97, 98}, 9)},
    };
    for (const ExpansionCase& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const t_Font font = parse(header(c.format) + c.data);
        EXPECT_EQ(font.Format, c.expectedFormat);
        // A bad code discards what was decoded before it: "undefined code" has already produced
        // "abab", yet the data must be empty.
        EXPECT_EQ(font.Data, c.expectedData);
        EXPECT_EQ(font.Width, 8);
        // Failed expansion is silent, so callers have to look for empty Data.
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(FontLoaderTest, DecompressingLeavesOtherFormatsAndEmptyDataAlone) {
    t_Font font = EmptyFont;
    font.Format = 102;
    EXPECT_EQ(t_DecompressFont(font).Format, 2);
    EXPECT_TRUE(t_DecompressFont(font).Data.empty());
    font.Format = 2;
    // These bytes could pass for a width and a stream, but format 2 is not compressed and they
    // must come back unchanged.
    font.Data = {9, 1};
    EXPECT_EQ(t_DecompressFont(font), font);
}

TEST_F(FontLoaderTest, UnpackingCutsTheBitStreamIntoCodes) {
    // Codes of width 0 would never use up the bits, so none are produced.
    EXPECT_EQ(unpackcodes(Bytes{0xFF, 0x00}, 0), std::vector<int64_t>{});
    EXPECT_EQ(unpackcodes(Bytes{0xA5}, 3), (std::vector<int64_t>{5, 1}));  // 101 001 and 01 dropped
    // A code may span bytes, the earlier byte being the higher part.
    EXPECT_EQ(unpackcodes(Bytes{0x81, 0x02}, 16), std::vector<int64_t>{0x8102});
    EXPECT_EQ(unpackcodes(Bytes{0xC0}, 1), (std::vector<int64_t>{1, 1, 0, 0, 0, 0, 0, 0}));
    // A code wider than 63 bits cannot be a valid code; it must not overflow either.
    const auto wide = unpackcodes(Bytes(9, 0xFF), 72);
    ASSERT_EQ(wide.size(), 1u);
    // The value stops at the largest int64_t, which the decoder then refuses like any code beyond
    // the next free one.
    EXPECT_EQ(wide[0], std::numeric_limits<int64_t>::max());
}

TEST_F(FontLoaderTest, LzwDecoding) {
    EXPECT_TRUE(lzwdecompress(std::vector<int64_t>{}).empty());
    EXPECT_EQ(lzwdecompress(std::vector<int64_t>{97, 98, 256, 258}), text("abababa"));
    EXPECT_TRUE(lzwdecompress(std::vector<int64_t>{-1}).empty());
    // The valid 97 before the negative code is not kept.
    EXPECT_TRUE(lzwdecompress(std::vector<int64_t>{97, -5}).empty());
    // Entries built on entries: 256 = aa, 257 = aaa, 258 = aaaa.
    EXPECT_EQ(lzwdecompress(std::vector<int64_t>{97, 256, 257, 258}), Bytes(10, 'a'));
}

TEST_F(FontLoaderTest, ExpansionBeyondAnyFontSizeIsRefused) {
    // Each code repeats the previous entry plus one byte: n codes expand to
    // about n * n / 2 bytes, far beyond the largest possible font.
    std::vector<int64_t> codes{0};
    // Each code is the entry being made at that moment, so the n-th code adds n bytes: 9001 codes
    // would give 40,513,501.
    for (int64_t k = 256; k < 256 + 9000; ++k) codes.push_back(k);
    EXPECT_TRUE(lzwdecompress(codes).empty());
    // The same pattern cut to 100 codes gives 5050 bytes, which shows that size alone caused the
    // refusal.
    codes.resize(100);
    EXPECT_EQ(lzwdecompress(codes).size(), 100u * 101 / 2);
}

// Font files in a resource folder of their own.
class FontFileTest : public RuntimeFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("zel-fonts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        zel::HeadlessOptions options;
        options.resourceFolder = folder.string();
        start(options);
    }
    void TearDown() override {
        // The override replaces the base version, so it must call it; the runtime ends before its
        // folder is removed.
        RuntimeFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    void write(const std::string& name, const Bytes& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path folder;
};

TEST_F(FontFileTest, LoadsByNameFromTheResourceFolder) {
    write("Tiny 8x16.font", header(2) + Bytes(256 * 8 * 16, 7));
    const t_Font font = t_LoadFontResource("Tiny 8x16.font");
    EXPECT_EQ(font.Data.size(), 256u * 8 * 16);
    EXPECT_EQ(font.Data[0], 7);
}

TEST_F(FontFileTest, AMissingFileIsReportedByTheReaderAndTheLoader) {
    const t_Font font = t_LoadFontResource("Missing.font");
    EXPECT_EQ(font, EmptyFont);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind from position 0 tests for a prefix, leaving the error number open.
    EXPECT_EQ(lines[0].rfind("getbinaryfromfile: Error #", 0), 0u);
    EXPECT_EQ(lines[1], "t_LoadFontResource: Could not load file \u201EMissing.font\u201C");
}

TEST_F(FontFileTest, FontFormOpensAWindowOfColumnsTimesRowsCells) {
    write("Tiny 8x16.font", header(2) + Bytes(256 * 8 * 16, 0));
    // The cell size scales the window: 40 * 8 = 320 and 10 * 16 = 160. The border of 4 is kept
    // apart and not added to either.
    t_InitWindow(2, 8, 40, 10, 4, "Tiny 8x16.font");
    RuntimeGuard guard;
    const t_Window& w = WindowTable[2];
    EXPECT_TRUE(w.Initialized);
    EXPECT_EQ(w.Width, 320);
    EXPECT_EQ(w.Height, 160);
    EXPECT_EQ(w.TextWidth, 40);
    EXPECT_EQ(w.TextHeight, 10);
    EXPECT_EQ(w.BorderWidth, 4);
    EXPECT_EQ(w.BorderHeight, 4);
    EXPECT_TRUE(w.AutoUpdate);
    EXPECT_EQ(w.Font.Width, 8);
}

TEST_F(FontFileTest, FontFormOpensNothingWithoutAFont) {
    write("Empty.font", {});
    // After 97 the next free code is 256, so 300 fails and leaves a font with a cell size but no
    // data, which the window reports as not found.
    write("Broken.font", header(102) + packed({97, 300}, 9));
    for (const std::string name : {"Missing.font", "Empty.font", "Broken.font"}) {
        SCOPED_TRACE(name);
        log.clear();
        t_InitWindow(3, 8, 80, 25, 16, name);
        EXPECT_TRUE(log.contains("t_InitWindow: Font '" + name + "' not found."));
        RuntimeGuard guard;
        EXPECT_FALSE(WindowTable[3].Initialized);
    }
    EXPECT_TRUE(MemoryReady.load());  // the runtime was started all the same
}

TEST_F(FontFileTest, AFontWithoutCellSizeIsRefusedByTheWindowNotReportedMissing) {
    // The font has data, so it passes the "not found" check and gets as far as the check of its
    // cell size.
    write("Flat.font", header(2, 8, 0) + Bytes(64, 1));
    t_InitWindow(3, 8, 80, 25, 16, "Flat.font");
    EXPECT_FALSE(log.contains("t_InitWindow: Font 'Flat.font' not found."));
    EXPECT_TRUE(log.contains("t_InitWindow: GraphicWindow #3 font has no cell size."));
    EXPECT_FALSE(WindowTable[3].Initialized);
    // The refused window has taken nothing from the top of memory.
    EXPECT_EQ(HighMemory, kTopOfMemory);
}

}  // namespace
