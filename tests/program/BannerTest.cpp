// SPDX-License-Identifier: GPL-3.0-or-later
// The start banner: its two lines, the version under a German locale, and
// its frame of asterisks on the screen.
#include "ProgramFixture.h"

#include "program/Banner.h"
#include "program/MainProgram.h"
#include "render/ScreenText.h"

#include <clocale>
#include <limits>
#include <locale>

using zel::program::ProgramIdentity;

namespace {

// With these rules a stream would write 1234.56 as 1.234,56; "\3" means groups of three digits.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// A German number format for the whole process while alive.
class GermanNumbers {
public:
    // The locale owns the new facet and deletes it. std::locale::global returns the locale it
    // replaces, which is kept for the destructor.
    GermanNumbers() : previous_(std::locale::global(std::locale(std::locale::classic(), new CommaDecimals))) {
        const char* c = std::setlocale(LC_NUMERIC, nullptr);
        // Copied, because a later setlocale call may overwrite the string that it returned.
        previousC_ = c ? c : "C";
        // If the system lacks this locale, the call changes nothing and only the C++ side uses
        // commas.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~GermanNumbers() {
        // This comes first because setting a named locale also sets the C locale, LC_NUMERIC
        // included; the saved value then has the last word.
        std::locale::global(previous_);
        std::setlocale(LC_NUMERIC, previousC_.c_str());
    }

private:
    std::locale previous_;
    std::string previousC_;
};

TEST(VersionTextTest, TwoDecimalsWithAPoint) {
    const GermanNumbers german;
    const struct {
        // The edge rows are -1, whose quotient by 100 is 0 and so loses the sign, and the minimum,
        // whose negation does not fit into int64_t.
        int64_t hundredths;
        const char* text;
    } cases[] = {
        {159, "1.59"},
        {100, "1.00"},
        {7, "0.07"},
        {0, "0.00"},
        {-250, "-2.50"},
        {-1, "-0.01"},
        {123456, "1234.56"},
        {std::numeric_limits<int64_t>::max(), "92233720368547758.07"},
        {std::numeric_limits<int64_t>::min(), "-92233720368547758.08"},
    };
    for (const auto& c : cases) EXPECT_EQ(VersionText(c.hundredths), c.text) << c.hundredths;
}

TEST(BannerLinesTest, NameSpacedOutThenVersionAndKindWithNotice) {
    const GermanNumbers german;
    ProgramIdentity info;
    info.ProgramName = "ZelTerminal";
    info.ProgramVersion = 159;
    info.ProgramKind = "Terminal-Emulation";
    info.ProgramNotice = "Hinweis";
    EXPECT_EQ(BannerNameLine(info), "Z e l T e r m i n a l   1.59");
    EXPECT_EQ(BannerKindLine(info), "Terminal-Emulation Hinweis");
}

using BannerTest = ProgramFixture;

std::vector<std::string> lines(const std::string& screen) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t cr = screen.find('\r', start);
        // Without a further '\r', cr is npos and substr stops at the end of the text. The rest
        // after the last '\r' is a line too, even when empty.
        out.push_back(screen.substr(start, cr - start));
        if (cr == std::string::npos) return out;
        start = cr + 1;
    }
}

size_t characters(const std::string& utf8) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// A side row of the frame on an 80-column screen, with text starting at
// column C / 2 - length / 2 (1-based).
std::string row(const std::string& text) {
    std::string r(10, '*');
    // For the 28 characters of the name line: 40 - 14 - 1 - 10 = 15 spaces, so the text starts at
    // column 26. Up to 59 characters fit; with more, the unsigned subtraction would wrap.
    if (!text.empty()) r += std::string(40 - characters(text) / 2 - 1 - 10, ' ') + text;
    r += std::string(70 - characters(r), ' ');
    return r + std::string(10, '*');
}

TEST_F(BannerTest, FrameOfAsterisksWithCentredLines) {
    // Must be in force before startProgram, so that the banner is written under the German format.
    const GermanNumbers german;
    startProgram();
    const ProgramIdentity info = ProgramInfo();
    const std::string name = BannerNameLine(info), kind = BannerKindLine(info);
    const auto screenLines = lines(screen());
    ASSERT_GE(screenLines.size(), 7u);
    const std::string full(80, '*');
    const std::string empty = row("");
    EXPECT_EQ(screenLines[0], full);
    EXPECT_EQ(screenLines[1], empty);
    EXPECT_EQ(screenLines[2], row(name));
    EXPECT_EQ(screenLines[3], empty);
    EXPECT_EQ(screenLines[4], row(kind));
    EXPECT_EQ(screenLines[5], empty);
    EXPECT_EQ(screenLines[6], full);
    EXPECT_NE(screenLines[2].find("Z e l T e r m i n a l   1.59"), std::string::npos);
}

}  // namespace
