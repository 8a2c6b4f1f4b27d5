// SPDX-License-Identifier: GPL-3.0-or-later
// Lines printed with one scroll leave memory, picture and cursor exactly as
// printing them one code at a time (one scroll per line) does.
#include "TextFixture.h"
#include "platform/Utf8.h"
#include "runtime/text/NativeCodes.h"

#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

// One printing job and the state it starts from. The table below fills the members by position, so
// a new member belongs at the end, with a default that leaves existing rows unchanged.
struct LinesCase {
    const char* name;
    std::string codes;
    int64_t firstLine = 1, lastLine = 25;  // the text window's lines
    int64_t firstColumn = 1, lastColumn = 80;
    int64_t column = 1, line = 25;  // the cursor before
    uint8_t colour = 0xC0;
    bool inverse = false;
    bool bytes = false;  // t_Print of bytes (Latin-1) instead of a string (UTF-8)
};

// GoogleTest finds this overload by argument type and shows the case's name instead of a dump of
// the struct's bytes.
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

// The counter makes each line different, so a line scrolled to the wrong place shows up in the
// comparison: "ab" twice gives "ab0", return, "ab1", return.
std::string repeated(const std::string& line, int times) {
    std::string s;
    for (int k = 0; k < times; ++k) s += line + std::to_string(k) + static_cast<char>(kCtrlReturn);
    return s;
}

// Must stay above kCases, whose initializers read these strings; objects in one source file are
// initialized in order of definition.
const std::string kCR(1, static_cast<char>(kCtrlReturn)), kLF(1, static_cast<char>(kCtrlDown)),
    kColumnOne(1, static_cast<char>(kCtrlColumnOne)), kEsc(1, static_cast<char>(kCtrlEscape));

// Rows vary where scrolling starts and what a line holds. In WrappingLines 83 letters and a digit
// overrun 80 columns; in StartsMidLine "tail" fills columns 77 to 80, so the next character meets
// the edge.
const LinesCase kCases[] = {
    {"ShortLines", repeated("abcdef", 300)},
    {"WrappingLines", repeated(std::string(83, 'w'), 40)},
    {"LineDownAndColumnOne", repeated("ab" + kLF + "cd" + kColumnOne + "ef" + kLF, 60)},
    {"MoreLinesThanARegion", repeated("region ", 70), 5, 9, 1, 80, 3, 9},
    {"StartsAboveTheLastLine", repeated("above ", 40), 1, 25, 1, 80, 17, 4},
    {"StartsMidLine", "tail" + repeated("next ", 30), 1, 25, 1, 80, 77, 25},
    {"InverseColours", repeated("inverse ", 50), 1, 25, 1, 80, 1, 25, 0x4A, true},
    {"EscapesAndBellsBetween", repeated("x" + kEsc + "E" + "y\a", 80)},
    {"NarrowTextWindow", repeated("narrow ", 40), 1, 25, 10, 30, 10, 25},
    {"Latin1Bytes", repeated("\xe4\xf6\xfc\xdf\xff", 50), 1, 25, 1, 80, 1, 25, 0xC0, false, true},
    {"Utf8Text", repeated("gr\xc3\xbc\xc3\x9f", 50)},
    {"LongerThanOneHold", repeated(std::string(30, 'h'), 400)},
};

class PrintLinesTest : public TextFixture, public ::testing::WithParamInterface<LinesCase> {
protected:
    struct Result {
        std::vector<uint8_t> memory;
        int64_t column, line;
    };
    // A screen full of distinct lines, then the case's window, colours and cursor.
    void prepare(const LinesCase& c) {
        start();
        openWindow(24);
        std::string screen;
        for (int l = 1; l <= 25; ++l) screen += "screen line " + std::to_string(l) + (l < 25 ? kCR : "");
        t_Print(0, screen);
        RuntimeGuard guard;
        w0().TextFirstLine = c.firstLine;
        w0().TextLastLine = c.lastLine;
        w0().TextFirstColumn = c.firstColumn;
        w0().TextLastColumn = c.lastColumn;
        w0().TextColor = c.colour;
        w0().TextInverse = c.inverse;
        setCursor(c.column, c.line);
    }
    static Result result() {
        // The look comes before the copy, so that a picture lagging behind its text is drawn by
        // then.
        look();
        return {{Memory + HighMemory + 1, Memory + kTopOfMemory + 1}, w0().TextHpos, w0().TextVpos};
    }
};

TEST_P(PrintLinesTest, OneScrollForManyLinesLooksLikeOneScrollPerLine) {
    const LinesCase& c = GetParam();
    prepare(c);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(c.codes.data()), c.codes.size());
    if (c.bytes)
        t_Print(0, bytes);
    else
        t_Print(0, std::string_view(c.codes));
    const Result together = result();

    // One code at a time, through the single-code operations: one scroll per line.
    prepare(c);
    for (size_t k = 0; k < c.codes.size();) {
        // Going through uint8_t keeps a byte such as 0xE4 from being sign-extended where char is
        // signed.
        uint32_t code = static_cast<uint8_t>(c.codes[k]);
        size_t length = 1;
        if (!c.bytes) {
            const zel::utf8::Decoded d = zel::utf8::decode(c.codes, k);
            code = d.codePoint;
            length = d.length;
        }
        if (code < 32)
            t_PrintControl(0, code);
        else
            t_PrintChar(0, code);
        // Advances by bytes, not codes: the two-byte ü moves k by 2.
        k += length;
    }
    const Result apart = result();
    EXPECT_EQ(together.column, apart.column);
    EXPECT_EQ(together.line, apart.line);
    // EXPECT_TRUE on the comparison keeps a failure from printing the contents of both memory
    // copies.
    EXPECT_TRUE(together.memory == apart.memory);
}

// Names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PrintLinesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
