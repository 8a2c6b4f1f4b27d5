#pragma once
// The rendition byte of kEscRendition: the attributes of the characters a
// window prints from then on, beside their colours.
#include <cstdint>

namespace zel::emulation {

enum : uint8_t {
    kRenditionBold = 1 << 0,
    kRenditionDim = 1 << 1,
    kRenditionItalic = 1 << 2,
    kRenditionUnderline = 1 << 3,
    kRenditionDoubleUnderline = 1 << 4,
    kRenditionBlink = 1 << 5,
    kRenditionInvisible = 1 << 6,
    kRenditionStrikeThrough = 1 << 7,
};

}  // namespace zel::emulation
