// SPDX-License-Identifier: GPL-3.0-or-later
#include "NativeArguments.h"

#include "emulation/Emulations.h"
#include "emulation/NativeProtocol.h"

#include <cstdio>
#include <cstdlib>

namespace seq {
namespace {

// Describes the argument bytes of native commands, with example bytes that can be fed to a
// decoder. argumentForm() picks the text by command, and for the graphics commands takes its
// example from encode2x12bit(), which checks its own result against the program's decoder.
// Coordinates travel as base-64 digits, each raised by 32 so that it is no control character.
constexpr int kSixBits = 64;
constexpr char kOffset = 32;

const std::string kPoint = "A B C D";

std::string pointLabel(int x, int y) { return "x " + std::to_string(x) + ", y " + std::to_string(y); }

}  // namespace

std::string encode2x12bit(int x, int y) {
    // The order is y before x, low digit before high. For 640, 400: 400 = 6 * 64 + 16 gives bytes
    // 48 and 38, 640 = 10 * 64 + 0 gives 32 and 42. Two six-bit digits hold 0 to 4095.
    const std::string bytes = {static_cast<char>(kOffset + y % kSixBits), static_cast<char>(kOffset + y / kSixBits),
                               static_cast<char>(kOffset + x % kSixBits), static_cast<char>(kOffset + x / kSixBits)};
    uint32_t packed = 0;
    // The first byte ends up in the top eight bits; the cast keeps a negative char from spilling
    // ones over them.
    for (char c : bytes) packed = packed << 8 | static_cast<uint8_t>(c);
    // The decoder is the authority: an example it reads otherwise is a bug here.
    if (s_SerialDecode2x12bit(packed) != std::pair<int64_t, int64_t>(x, y)) {
        std::fprintf(stderr, "zelsequences: %d, %d does not encode\n", x, y);
        std::abort();
    }
    return bytes;
}

// The count matters only to commands without a case of their own, and must not be negative, as it
// becomes a string length.
ArgumentForm argumentForm(uint8_t command, int count) {
    switch (command) {
    case kCommandAddress:
        return {"r c", "cursor to line, column: r = 31 + line, c = 31 + column", "$)", "line 5, column 10"};
    case kCommandGraphicsWindow:
        return {kPoint, "graphics window width \u00D7 height (A B C D below); 0 \u00D7 0 clears it; drawing colour 15",
                encode2x12bit(640, 400), "640 \u00D7 400"};
    case kCommandDrawingColour: return {"c", "drawing colour c modulo 16", "$", "c = 36"};
    case kCommandPlot: return {kPoint, "a point at x, y", encode2x12bit(100, 50), pointLabel(100, 50)};
    case kCommandLineTo: return {kPoint, "a line to x, y", encode2x12bit(300, 200), pointLabel(300, 200)};
    case kCommandTextColour: return {"c", "text colour c modulo 16", "$", "c = 36"};
    case kCommandBackgroundColour: return {"c", "background colour c modulo 16", "$", "c = 36"};
    case kCommandBorderColour: return {"c", "border colour c modulo 16", "$", "c = 36"};
    case kCommandVideoAttribute:
        // The example < is 60, 12 above "0", which is 8 + 4: underline and reverse.
        return {"n",
                "video attribute n for what is printed after it: \"0\" normal, + 1 blank, + 2 blink, + 4 reverse, "
                "+ 8 underline; \"p\" .. DEL the same at half intensity; other n ignored",
                "<", "n = < (underline, reverse)"};
    default: break;
    }
    std::string placeholders;
    for (int i = 0; i < count; ++i) placeholders += i == 0 ? "a" : " a";
    // A count of 3 gives the placeholders "a a a" and the example "444".
    return {placeholders, count == 1 ? "one byte read and not shown" : "bytes read and not shown",
            std::string(static_cast<size_t>(count), '4'), "a = 4"};
}

}  // namespace seq
