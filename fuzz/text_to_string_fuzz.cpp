// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness for the printer's byte conversion: any bytes give valid
// UTF-8, one character per byte when there is no escape, and a buffer that is
// valid UTF-8 without escapes is shown as it is.
#include "auxwindows/Printer.h"
#include "platform/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

size_t codePoints(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) i += zel::utf8::decode(text, i).length;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool hasEscape = bytes.find('\x1b') != std::string_view::npos;

    const std::string text = TextToString(bytes);
    if (!zel::utf8::isValid(text)) __builtin_trap();
    if (!hasEscape && codePoints(text) != size) __builtin_trap();

    const std::string shown = PrinterBufferText(bytes);
    if (!zel::utf8::isValid(shown)) __builtin_trap();
    if (zel::utf8::isValid(bytes) ? !hasEscape && shown != bytes : shown != text) __builtin_trap();
    return 0;
}
