// Character translation by display mode, and the one-character escape
// commands of mode 99.
#include "runtime/text/TextCore.h"

namespace zel::text {
namespace {

constexpr int64_t kEscapeMode = 99;

// Performs c as an escape command; false when c is no command (it is then
// printed and the window stays in escape mode).
bool escapeCommand(uint8_t n, t_Window& w, int64_t c, t_DisplayResult& r, Deferred& later) {
    const bool command = (c >= 64 && c <= 95) || c == 101 || c == 102 || (c >= 105 && c <= 107) ||
                         (c >= 110 && c <= 127);
    if (!command) return false;
    w.TextDisplayMode = 0;
    r.Code = -1;
    if (c <= 79) {
        r.Color = static_cast<uint8_t>((c - 64) << 4 | (r.Color & 0x0F));
    } else if (c <= 95) {
        r.Color = static_cast<uint8_t>((r.Color & 0xF0) + (c - 80));
    } else if (c == 101) {
        cursorEnd(w);
    } else if (c == 102) {
        htab(w, w.TextWidth - w.TextFirstColumn + 1);  // the last column of the screen
    } else if (c <= 107) {
        static constexpr int64_t kStops[] = {10, 20, 40};
        const int64_t s = kStops[c - 105];
        const int64_t next = (w.TextHpos / s + 1) * s + 1;
        if (next > w.TextWidth - w.TextFirstColumn + 1) {
            clearEndOfLine(n, w);
            cr(n, w);
        } else {
            printTab(n, w, next, 32, later);
        }
    } else {
        colorBorder(w, c - 110, later);
    }
    return true;
}

} // namespace

t_DisplayResult applyDisplayMode(uint8_t n, t_Window& w, uint32_t code, Deferred& later) {
    const int64_t c = code;
    t_DisplayResult r{c, w.TextInverse, w.TextColor};
    switch (w.TextDisplayMode) {
    case 1:
        if (c >= 32 && c <= 127) r.Code = c + 128;
        break;
    case 2:
        if (c >= 64 && c <= 95) r.Code = c - 64;
        else if (c >= 96 && c <= 127) r.Code = c + 32;
        break;
    case 3:  // control characters shown as inverse letters, for this character only
        if (c <= 31) {
            w.TextInverse = true;
            r.Code = c + 64;
        }
        break;
    case 4:  // control characters shown as red letters, for this character only
        if (c <= 31) {
            setForeground(w, 1);
            r.Code = c + 64;
        }
        break;
    case kEscapeMode: escapeCommand(n, w, c, r, later); break;
    default: break;
    }
    return r;
}

} // namespace zel::text

t_DisplayResult t_ApplyDisplayMode(uint8_t n, uint32_t code) {
    zel::text::Deferred later;
    t_DisplayResult r{-2, false, 0xF0};
    {
        RuntimeGuard guard;
        if (t_Window* w = zel::text::textWindow(n, "t_ApplyDisplayMode"))
            r = zel::text::applyDisplayMode(n, *w, code, later);
    }
    later.flush();
    return r;
}
