// Canonical precomposition for the letters a file name is likely to carry
// decomposed: the Latin-1 letters made of a base letter and one combining mark.
#include "files/FilePanels.h"

#include <array>
#include <cstdint>

namespace {

struct Composition {
    char base;
    uint8_t mark;      // second UTF-8 byte of the combining mark (first byte 0xCC)
    char32_t composed;
};

// Combining marks U+0300..U+033F are encoded as 0xCC 0x80..0xBF.
constexpr uint8_t kGrave = 0x80, kAcute = 0x81, kCircumflex = 0x82, kTilde = 0x83, kDiaeresis = 0x88,
                  kRing = 0x8A, kCedilla = 0xA7;

constexpr std::array kCompositions = {
    Composition{'A', kGrave, U'À'},      Composition{'A', kAcute, U'Á'},      Composition{'A', kCircumflex, U'Â'},
    Composition{'A', kTilde, U'Ã'},      Composition{'A', kDiaeresis, U'Ä'},  Composition{'A', kRing, U'Å'},
    Composition{'C', kCedilla, U'Ç'},    Composition{'E', kGrave, U'È'},      Composition{'E', kAcute, U'É'},
    Composition{'E', kCircumflex, U'Ê'}, Composition{'E', kDiaeresis, U'Ë'},  Composition{'I', kGrave, U'Ì'},
    Composition{'I', kAcute, U'Í'},      Composition{'I', kCircumflex, U'Î'}, Composition{'I', kDiaeresis, U'Ï'},
    Composition{'N', kTilde, U'Ñ'},      Composition{'O', kGrave, U'Ò'},      Composition{'O', kAcute, U'Ó'},
    Composition{'O', kCircumflex, U'Ô'}, Composition{'O', kTilde, U'Õ'},      Composition{'O', kDiaeresis, U'Ö'},
    Composition{'U', kGrave, U'Ù'},      Composition{'U', kAcute, U'Ú'},      Composition{'U', kCircumflex, U'Û'},
    Composition{'U', kDiaeresis, U'Ü'},  Composition{'Y', kAcute, U'Ý'},      Composition{'Y', kDiaeresis, U'Ÿ'},
    Composition{'a', kGrave, U'à'},      Composition{'a', kAcute, U'á'},      Composition{'a', kCircumflex, U'â'},
    Composition{'a', kTilde, U'ã'},      Composition{'a', kDiaeresis, U'ä'},  Composition{'a', kRing, U'å'},
    Composition{'c', kCedilla, U'ç'},    Composition{'e', kGrave, U'è'},      Composition{'e', kAcute, U'é'},
    Composition{'e', kCircumflex, U'ê'}, Composition{'e', kDiaeresis, U'ë'},  Composition{'i', kGrave, U'ì'},
    Composition{'i', kAcute, U'í'},      Composition{'i', kCircumflex, U'î'}, Composition{'i', kDiaeresis, U'ï'},
    Composition{'n', kTilde, U'ñ'},      Composition{'o', kGrave, U'ò'},      Composition{'o', kAcute, U'ó'},
    Composition{'o', kCircumflex, U'ô'}, Composition{'o', kTilde, U'õ'},      Composition{'o', kDiaeresis, U'ö'},
    Composition{'u', kGrave, U'ù'},      Composition{'u', kAcute, U'ú'},      Composition{'u', kCircumflex, U'û'},
    Composition{'u', kDiaeresis, U'ü'},  Composition{'y', kAcute, U'ý'},      Composition{'y', kDiaeresis, U'ÿ'},
};

const Composition* find(char base, uint8_t mark) {
    for (const Composition& c : kCompositions)
        if (c.base == base && c.mark == mark) return &c;
    return nullptr;
}

void appendUtf8(std::string& out, char32_t cp) {
    // Every composed letter here lies in U+0080..U+07FF: two bytes.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

} // namespace

std::string f_Precompose(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (i + 2 < utf8.size() && static_cast<uint8_t>(utf8[i + 1]) == 0xCC) {
            if (const Composition* c = find(utf8[i], static_cast<uint8_t>(utf8[i + 2]))) {
                appendUtf8(out, c->composed);
                i += 2;
                continue;
            }
        }
        out += utf8[i];
    }
    return out;
}
