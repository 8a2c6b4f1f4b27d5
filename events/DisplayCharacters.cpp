// SPDX-License-Identifier: GPL-3.0-or-later
// How the screen font shows characters 127 to 160, for text copied from a
// program window: the font draws box and block graphics there
// (runtime/windows/CellCodes.h), and 160 as a shelf.
#include "events/MenuEvents.h"
#include "runtime/windows/CellCodes.h"

namespace {

constexpr uint32_t kNoBreakSpace = 160;
constexpr const char* kShelf = "\xCB\xBD";  // U+02FD

constexpr uint32_t kMalformed = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at s[i]; a malformed byte is kMalformed and is
// copied unchanged.
uint32_t decode(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = byte(i);
    const size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if (extra == 0 || s.size() - i <= extra) {
        ++i;
        return kMalformed;
    }
    uint32_t cp = c & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kMalformed;
        }
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

namespace zel::events {
std::string DisplayCharacters(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const uint32_t cp = decode(utf8, i);
        if (cp == kNoBreakSpace)
            out += kShelf;
        else if (cp <= 0xFF && !CellCopyText(static_cast<uint8_t>(cp)).empty())
            out += CellCopyText(static_cast<uint8_t>(cp));
        else
            out.append(utf8.substr(start, i - start));
    }
    return out;
}
}  // namespace zel::events
