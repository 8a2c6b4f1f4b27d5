// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/monitor/LineText.h"

#include "platform/Utf8.h"

#include <cstdint>

namespace {

using zel::utf8::kReplacement;

// Decodes a line to UTF-8 text byte by byte and drops control characters after decoding, so those
// written as several bytes go too. Latin-1 and CP437 bytes map to a character at once, while UTF-8
// sequences pass through Utf8Step, which gathers them in a carry local to the call. A character
// therefore never continues from one line into the next.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

void appendUtf8(std::string& out, char32_t cp) {
    if (!isControl(cp)) zel::utf8::appendCodePoint(out, cp);
}

}  // namespace

std::string LineText(std::string_view bytes, zel::emulation::Charset charset) {
    using zel::emulation::Charset;
    std::string out;
    out.reserve(bytes.size());
    zel::emulation::PartialUtf8 carry;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (charset == Charset::Latin1 || b < 0x80) {
            // In UTF-8 an ASCII byte takes this short way only when no character is open;
            // otherwise Utf8Step must see it to notice the cut.
            if (carry.Count == 0 || charset != Charset::Utf8) {
                appendUtf8(out, b);
                ++i;
                continue;
            }
        }
        if (charset == Charset::Cp437) {
            appendUtf8(out, zel::emulation::Cp437Character(b));
            ++i;
            continue;
        }
        char32_t cp = 0;
        switch (zel::emulation::Utf8Step(carry, b, cp)) {
        case zel::emulation::Utf8Progress::Pending: ++i; break;
        case zel::emulation::Utf8Progress::Complete:
            appendUtf8(out, cp);
            ++i;
            break;
        case zel::emulation::Utf8Progress::Cut:
            // One mark stands for each byte held in the carry. i is not advanced, so the byte that
            // broke the sequence is decoded again with an empty carry.
            for (uint8_t k = 0; k < carry.Count; ++k) appendUtf8(out, kReplacement);
            carry = {};
            break;
        }
    }
    // A character the line's end cut short.
    for (uint8_t k = 0; k < carry.Count; ++k) appendUtf8(out, kReplacement);
    return out;
}
