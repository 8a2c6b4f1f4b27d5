// SPDX-License-Identifier: GPL-3.0-or-later
// Colour byte, drawing colour, border colour and the other record settings
// of text output (inverse, display mode, redirection).
#include "runtime/text/TextCore.h"

namespace zel::text {

// Replaces the high four bits and keeps the background: 0x21 with foreground 5 becomes 0x51. Only
// the low four bits count, so 18 acts as 2 and -1 as 15; the unsigned cast keeps the shift of a
// negative value defined.
void setForeground(t_Window& w, int64_t foreground) {
    expectRuntimeLock();
    w.TextColor = static_cast<uint8_t>((static_cast<uint64_t>(foreground) << 4 & 0xFF) | (w.TextColor & 0x0F));
    w.RGBColor = t_PaletteColor(foreground & 15);
}

// Only records the new colour and target window; the caller must flush later once the lock is
// released. A second call before the flush replaces the first.
void colorBorder(t_Window& w, int64_t index, Deferred& later) {
    expectRuntimeLock();
    w.RGBColorBorder = t_PaletteColor(index & 15);
    later.border = w.RGBColorBorder;
    later.window = w.Window;
}

}  // namespace zel::text

namespace {

using namespace zel::text;

// Holds the lock while op runs. It checks with recordWindow, not textWindow, so the settings also
// work on an initialised window whose TextMemoryStart is negative. A failed check is logged and op
// is skipped.
template <class Op>
void withRecord(uint8_t n, const char* name, Op op) {
    RuntimeGuard guard(kTextOperation);
    if (t_Window* w = recordWindow(n, name)) op(*w);
}

}  // namespace

void t_Inverse(uint8_t n) {
    withRecord(n, "t_Inverse", [](t_Window& w) { w.TextInverse = true; });
}
void t_Normal(uint8_t n) {
    withRecord(n, "t_Normal", [](t_Window& w) { w.TextInverse = false; });
}
void t_Reverse(uint8_t n) {
    withRecord(n, "t_Reverse", [](t_Window& w) { w.TextInverse = !w.TextInverse; });
}

void t_Color(uint8_t n, int64_t foreground) {
    withRecord(n, "t_Color", [foreground](t_Window& w) { setForeground(w, foreground); });
}

void t_Color(uint8_t n, int64_t foreground, int64_t background) {
    withRecord(n, "t_Color", [=](t_Window& w) {
        // Both halves are masked to four bits: foreground 3 with background 18 gives 0x32.
        w.TextColor = static_cast<uint8_t>((static_cast<uint64_t>(foreground) << 4 & 0xFF) | (background & 0x0F));
        w.RGBColor = t_PaletteColor(foreground & 15);
    });
}

void t_Color(uint8_t n, zel::text::ColorByte colour) {
    withRecord(n, "t_Color", [colour](t_Window& w) {
        w.TextColor = colour.Value;
        w.RGBColor = t_PaletteColor(colour.Value >> 4);
    });
}

uint8_t t_GetColor(uint8_t n) {
    // Stays 0 when the window fails the check, which a caller cannot tell from a stored colour of
    // 0.
    uint8_t colour = 0;
    withRecord(n, "t_GetColor", [&colour](t_Window& w) { colour = w.TextColor; });
    return colour;
}

void t_ColorBorder(uint8_t n, int64_t index) {
    // Declared out here to outlive the guard inside withRecord; if the check fails it stays empty
    // and the flush does nothing.
    Deferred later;
    withRecord(n, "t_ColorBorder", [&](t_Window& w) { colorBorder(w, index, later); });
    later.flush();  // outside the lock: it waits for the main thread
}

void t_DisplayMode(uint8_t n, int64_t mode) {
    withRecord(n, "t_DisplayMode", [mode](t_Window& w) { w.TextDisplayMode = mode; });
}

void t_RedirectOutput(uint8_t n, int64_t mode) {
    // Stored unchecked; printCodePoint draws on 1, writes to standard output on 2 and drops the
    // character on other values.
    withRecord(n, "t_RedirectOutput", [mode](t_Window& w) { w.TextRedirectOutput = mode; });
}
