// fontconv: makes a "kvfn" font file from a scalable face.
//
//   fontconv --cell 16x32 [--compress] --out FILE --face FONT.ttf
//
// Codes 32..126 and 161..255 come from the face, 0..31 are small pictures of
// the control codes' names, 127..159 the graphics of runtime/windows/CellCodes.h
// (the euro and the replacement shape from the face), 160 a shelf.
#include "tools/fontconv/BoxGraphics.h"
#include "tools/fontconv/FaceRenderer.h"
#include "tools/fontconv/KvfnWriter.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace {

int usage() {
    std::fputs("usage: fontconv --cell WxH [--compress] --out FILE --face FONT\n"
               "  WxH: cell size in pixels, each 1..255\n",
               stderr);
    return 2;
}

bool parseCell(const std::string& s, int& w, int& h) {
    char tail = 0;
    return std::sscanf(s.c_str(), "%dx%d%c", &w, &h, &tail) == 2 && w >= 1 && w <= 255 && h >= 1 && h <= 255;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    bool compress = false;
    std::string out, face;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--compress") {
            compress = true;
        } else if (arg == "--cell" && hasValue) {
            if (!parseCell(argv[++i], width, height)) return usage();
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--face" && hasValue) {
            face = argv[++i];
        } else {
            return usage();
        }
    }
    if (width == 0 || out.empty() || face.empty()) return usage();

    try {
        GlyphSet glyphs(width, height);
        FaceRenderer renderer(face);
        const int baseline = renderer.drawText(glyphs);
        renderer.drawControlPictures(glyphs);
        drawBoxGraphics(glyphs, baseline);
        const std::vector<uint8_t> file = kvfnFile(glyphs, compress);

        const std::string temporary = out + ".part";
        {
            std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
            stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
            if (!stream) throw std::runtime_error("cannot write " + temporary);
        }
        if (std::rename(temporary.c_str(), out.c_str()) != 0)
            throw std::runtime_error("cannot rename " + temporary + ": " + std::strerror(errno));
        std::printf("fontconv: %s: %dx%d cells, %.2f px, %s, %zu bytes\n", out.c_str(), width, height,
                    renderer.pixelSize(), compress ? "compressed" : "uncompressed", file.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontconv: %s\n", e.what());
        return 1;
    }
    return 0;
}
