// SPDX-License-Identifier: GPL-3.0-or-later
// fontconv: makes "kvfn" font files from a scalable face.
//
//   fontconv --cell 16x32 [--compress] --face FONT.ttf [--fit FONT.ttf] --out FILE
//   fontconv --cell 16x32 [--compress] --face FONT.ttf [--fit FONT.ttf] [--ideographs]
//            --pages 01-05,25 --name "MenloRegular 16x32" --dir DIR [--stamp FILE]
//
// The first form makes the 256 cells: codes 32..126 and 161..255 come from
// the face, 0..31 are small pictures of the control codes' names, 127..159
// the graphics of runtime/windows/CellCodes.h (the euro and the replacement
// shape from the face), 160 a shelf.
//
// The second makes glyph pages, one file per block of 256 code points (the
// page is the code point >> 8, in hex), named "NAME U+25.font" and, for the
// characters two cells wide (glibc's wcwidth), "NAME U+25 wide.font"; a page
// without any glyph of a width gets no file. Box drawing, blocks and braille
// are drawn, the control pictures U+2400.. as the cells 0..31 are, all other
// characters come from the face, and those it lacks are marked missing.
//
// --stamp lists the files written, one a line.
// --fit names the face whose Latin-1 glyphs fix size and baseline (default:
// the face itself), so that bold and oblique faces line up with the regular.
// --ideographs sizes the face instead so that its ideographs fill two cells,
// at most at the size --fit gives.
#include "tools/fontconv/BoxGraphics.h"
#include "tools/fontconv/FaceRenderer.h"
#include "tools/fontconv/KvfnWriter.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fputs("usage: fontconv --cell WxH [--compress] --face FONT [--fit FONT] --out FILE\n"
               "       fontconv --cell WxH [--compress] --face FONT [--fit FONT] [--ideographs]\n"
               "                --pages LIST --name NAME --dir DIR [--stamp FILE]\n"
               "  WxH: cell size in pixels, each 1..255 (the width at most 127 for pages)\n"
               "  LIST: pages in hex (code point >> 8), e.g. 01-05,25\n",
               stderr);
    return 2;
}

// The extra %c catches trailing text: "16x32" converts two items and passes, "16x32px" converts
// three and fails. The upper limit of 255 lets kvfnFile store each dimension in one header byte.
bool parseCell(const std::string& s, int& w, int& h) {
    char tail = 0;
    return std::sscanf(s.c_str(), "%dx%d%c", &w, &h, &tail) == 2 && w >= 1 && w <= 255 && h >= 1 && h <= 255;
}

std::optional<std::vector<unsigned>> parsePages(const std::string& list) {
    std::vector<unsigned> pages;
    std::stringstream stream(list);
    std::string item;
    while (std::getline(stream, item, ',')) {
        unsigned first = 0, last = 0;
        char tail = 0;
        const int n = std::sscanf(item.c_str(), "%x-%x%c", &first, &last, &tail);
        if (n == 1) last = first;
        if ((n != 1 && n != 2) || first > last || last > 0x10FF) return std::nullopt;
        for (unsigned p = first; p <= last; ++p) pages.push_back(p);
    }
    if (pages.empty()) return std::nullopt;
    return pages;
}

void writeFile(const std::string& out, const std::vector<uint8_t>& file) {
    const std::string temporary = out + ".part";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!stream) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0)
        throw std::runtime_error("cannot rename " + temporary + ": " + std::strerror(errno));
}

// The control pictures beside the code cells' own: U+2400..U+241F are the
// symbols for the control codes 0..31.
const char* pictureName(char32_t cp) {
    static const char* const kNames[32] = {
        "NU", "SH", "SX", "EX", "ET", "EQ", "AK", "BL", "BS", "HT", "LF", "VT", "FF", "CR", "SO", "SI",
        "DL", "D1", "D2", "D3", "D4", "NK", "SY", "EB", "CN", "EM", "SB", "EC", "FS", "GS", "RS", "US",
    };
    if (cp >= 0x2400 && cp <= 0x241F) return kNames[cp - 0x2400];
    if (cp == 0x2420) return "SP";
    if (cp == 0x2421) return "DE";
    if (cp == 0x2424) return "NL";
    return nullptr;
}

struct PageOptions {
    int width, height;
    bool compress, ideographs;
    std::string name, dir;
};

struct PageTotals {
    std::vector<std::string> files;
    int glyphs = 0;
    size_t bytes = 0;
};

void makePage(FaceRenderer& face, const FaceMetrics& m, const PageOptions& o, unsigned page, PageTotals& totals) {
    GlyphSet narrow(o.width, o.height), wide(2 * o.width, o.height);
    std::array<bool, 256> narrowPresent{}, widePresent{};
    for (int i = 0; i < 256; ++i) {
        const char32_t cp = page << 8 | static_cast<unsigned>(i);
        if (isDrawnCharacter(cp)) {
            narrowPresent[i] = drawCharacter(narrow, i, cp);
            continue;
        }
        if (const char* name = pictureName(cp)) {
            face.drawPicture(narrow, i, name);
            narrowPresent[i] = true;
            continue;
        }
        const int columns = ::wcwidth(static_cast<wchar_t>(cp));
        if (columns < 0 || !face.has(cp)) continue;
        GlyphSet& set = columns == 2 ? wide : narrow;
        std::array<bool, 256>& present = columns == 2 ? widePresent : narrowPresent;
        if (o.ideographs)
            present[i] = face.drawCentred(set, i, cp, m);
        else
            present[i] = face.draw(set, i, cp, m, m.penX + (set.width - o.width) / 2);
    }
    // Sixteen grey levels are as good as 256 at this size, and the thousands
    // of ideographs compress to half.
    if (o.ideographs)
        for (GlyphSet* set : {&narrow, &wide})
            for (uint8_t& v : set->data) v = static_cast<uint8_t>((v + 8) / 17 * 17);
    char number[16];
    std::snprintf(number, sizeof number, "%02X", page);
    for (int cells : {1, 2}) {
        const std::array<bool, 256>& present = cells == 1 ? narrowPresent : widePresent;
        const int count = static_cast<int>(std::count(present.begin(), present.end(), true));
        if (count == 0) continue;
        const std::string file = o.name + " U+" + number + (cells == 2 ? " wide" : "") + ".font";
        const std::vector<uint8_t> bytes =
            kvfnPageFile(cells == 1 ? narrow : wide, page << 8, cells, present, o.compress);
        writeFile(o.dir + "/" + file, bytes);
        totals.files.push_back(file);
        totals.glyphs += count;
        totals.bytes += bytes.size();
    }
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    bool compress = false, ideographs = false;
    std::string out, face, fit, name, dir, stamp;
    std::optional<std::vector<unsigned>> pages;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--compress") {
            compress = true;
        } else if (arg == "--ideographs") {
            ideographs = true;
        } else if (arg == "--cell" && hasValue) {
            if (!parseCell(argv[++i], width, height)) return usage();
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--face" && hasValue) {
            face = argv[++i];
        } else if (arg == "--fit" && hasValue) {
            fit = argv[++i];
        } else if (arg == "--pages" && hasValue) {
            pages = parsePages(argv[++i]);
            if (!pages) return usage();
        } else if (arg == "--name" && hasValue) {
            name = argv[++i];
        } else if (arg == "--dir" && hasValue) {
            dir = argv[++i];
        } else if (arg == "--stamp" && hasValue) {
            stamp = argv[++i];
        } else {
            return usage();
        }
    }
    const bool pageMode = pages.has_value();
    if (width == 0 || face.empty() || (pageMode ? name.empty() || dir.empty() || !out.empty() : out.empty()))
        return usage();
    // A page two cells wide must still give its width in one byte.
    if (pageMode && width > 127) return usage();
    if (fit.empty()) fit = face;

    try {
        FaceMetrics metrics = FaceRenderer(fit).fitLatin(width, height);
        FaceRenderer renderer(face);
        if (ideographs) metrics = renderer.fitWide(width, height, metrics.size26_6);
        if (!pageMode) {
            GlyphSet glyphs(width, height);
            renderer.drawText(glyphs, metrics);
            renderer.drawControlPictures(glyphs);
            drawBoxGraphics(glyphs, metrics.baseline);
            const std::vector<uint8_t> file = kvfnFile(glyphs, compress);
            writeFile(out, file);
            std::printf("fontconv: %s: %dx%d cells, %.2f px, %s, %zu bytes\n", out.c_str(), width, height,
                        metrics.pixelSize(), compress ? "compressed" : "uncompressed", file.size());
            return 0;
        }
        // The widths of the characters as the C library gives them.
        if (!std::setlocale(LC_CTYPE, "C.UTF-8")) throw std::runtime_error("no C.UTF-8 locale for the widths");
        const PageOptions options{width, height, compress, ideographs, name, dir};
        PageTotals totals;
        for (unsigned page : *pages) makePage(renderer, metrics, options, page, totals);
        if (!stamp.empty()) {
            // The files written, one a line, so that they can be removed again.
            std::ofstream stream(stamp, std::ios::trunc);
            for (const std::string& file : totals.files) stream << file << '\n';
            if (!stream) throw std::runtime_error("cannot write " + stamp);
        }
        std::printf("fontconv: %s: %zu pages, %zu files, %d glyphs, %.2f px, %zu bytes\n", name.c_str(), pages->size(),
                    totals.files.size(), totals.glyphs, metrics.pixelSize(), totals.bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontconv: %s\n", e.what());
        return 1;
    }
    return 0;
}
