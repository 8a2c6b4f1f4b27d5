// SPDX-License-Identifier: GPL-3.0-or-later
// Character translation by display mode, and the one-character escape
// commands of the escape mode.
#include "runtime/text/TextCore.h"

using zel::text::DisplayResult;

namespace zel::text {
namespace {

// Performs c as an escape command; false when c is no command (it is then
// printed and the window stays in escape mode).
bool escapeCommand(uint8_t n, t_Window& w, int64_t c, DisplayResult& r, Deferred& later) {
    if (c >= kEscFirstScreenCommand && c <= kEscLastScreenCommand) {
        r.Code = -1;
        if (takesArgument(c)) {
            w.TextDisplayMode = kModeEscapeArgument;
            w.TextPendingCommand = c;
        } else {
            w.TextDisplayMode = kModePlain;
            screenCommand(n, w, c, 0, later);
            r.Inverse = w.TextInverse;  // a restored cursor brings its own attributes
            r.Color = w.TextColor;
        }
        return true;
    }
    const bool command = (c >= kEscTextColour && c <= kEscBackgroundLast) || c == kEscCursorEnd ||
                         c == kEscLastColumn || (c >= kEscTab10 && c <= kEscTab40) ||
                         (c >= kEscBorder && c <= kEscBorderLast);
    if (!command) return false;
    w.TextDisplayMode = kModePlain;
    r.Code = -1;
    if (c <= kEscTextColourLast) {
        r.Color = static_cast<uint8_t>((c - kEscTextColour) << 4 | (r.Color & 0x0F));
    } else if (c <= kEscBackgroundLast) {
        r.Color = static_cast<uint8_t>((r.Color & 0xF0) + (c - kEscBackground));
    } else if (c == kEscCursorEnd) {
        cursorEnd(w);
    } else if (c == kEscLastColumn) {
        htab(w, w.TextWidth - w.TextFirstColumn + 1);  // the last column of the screen
    } else if (c <= kEscTab40) {
        static constexpr int64_t kStops[] = {10, 20, 40};
        const int64_t s = kStops[c - kEscTab10];
        const int64_t next = (w.TextHpos / s + 1) * s + 1;
        if (next > w.TextWidth - w.TextFirstColumn + 1) {
            clearEndOfLine(n, w);
            cr(n, w);
        } else {
            printTab(n, w, next, 32, later);
        }
    } else {
        colorBorder(w, c - kEscBorder, later);
    }
    return true;
}

}  // namespace

DisplayResult applyDisplayMode(uint8_t n, t_Window& w, uint32_t code, Deferred& later) {
    const int64_t c = code;
    DisplayResult r{c, w.TextInverse, w.TextColor};
    switch (w.TextDisplayMode) {
    case kModeUpperHalf:
        if (c >= 32 && c <= 127) r.Code = c + 128;
        break;
    case kModeControlGlyphs:
        if (c >= 64 && c <= 95)
            r.Code = c - 64;
        else if (c >= 96 && c <= 127)
            r.Code = c + 32;
        break;
    case kModeInverseControls:  // control characters shown as inverse letters, for this character only
        if (c <= 31) {
            w.TextInverse = true;
            r.Code = c + 64;
        }
        break;
    case kModeRedControls:  // control characters shown as red letters, for this character only
        if (c <= 31) {
            setForeground(w, 1);
            r.Code = c + 64;
        }
        break;
    case kModeEscape: escapeCommand(n, w, c, r, later); break;
    case kModeEscapeArgument: {
        const int64_t command = w.TextPendingCommand;
        w.TextDisplayMode = kModePlain;
        w.TextPendingCommand = 0;
        r.Code = -1;
        screenCommand(n, w, command, c, later);
        r.Inverse = w.TextInverse;
        r.Color = w.TextColor;
        break;
    }
    default: break;
    }
    return r;
}

}  // namespace zel::text

DisplayResult t_ApplyDisplayMode(uint8_t n, uint32_t code) {
    zel::text::Deferred later;
    DisplayResult r{-2, false, 0xF0};
    {
        RuntimeGuard guard(kTextOperation);
        if (t_Window* w = zel::text::textWindow(n, "t_ApplyDisplayMode"))
            r = zel::text::applyDisplayMode(n, *w, code, later);
    }
    later.flush();
    return r;
}
