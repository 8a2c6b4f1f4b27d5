// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared start of the decoder harnesses: the first bytes of an input
// choose the emulation and every setting, the rest is what the line sends.
#include "emulation/DecodeChunk.h"
#include "emulation/EmulationRegistry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline constexpr size_t kHeaderBytes = 5;

struct DecoderInput {
    DecoderContext context;
    uint32_t seed = 0;  // for the chunk sizes
    std::string_view text;
};

// False when the input is too short to carry a header.
inline bool readDecoderInput(const uint8_t* data, size_t size, DecoderInput& input) {
    if (size < kHeaderBytes) return false;
    DecoderContext& c = input.context;
    // One past the last emulation: a name no emulation has.
    const size_t emulation = data[0] % (kEmulationCount + 1);
    c.settings.terminalEmulation =
        emulation < kEmulationCount ? std::string(EmulationRegistry()[emulation].title) : "VT100";
    const uint8_t flags = data[1];
    c.settings.showCtrlCharacters = flags & 1;
    c.settings.ignoreCRLF = flags & 2;
    c.settings.makeLFCR = flags & 4;
    c.settings.dumpPrinter = flags & 8;
    c.settings.crMovesToColumnOne = flags & 16;
    c.settings.twentyFourLines = flags & 32;
    c.connected = flags & 64;
    c.settings.charset = flags & 128   ? zel::emulation::Charset::Utf8
                         : data[2] & 8 ? zel::emulation::Charset::Cp437
                                       : zel::emulation::Charset::Latin1;
    static constexpr int64_t kSizes[][2] = {{80, 25}, {80, 24}, {0, 0}, {1, 1}, {132, 50}, {40, 12}, {80, 0}, {0, 25}};
    c.textColumns = kSizes[data[2] % 8][0];
    c.textRows = kSizes[data[2] % 8][1];
    if (c.settings.twentyFourLines && c.textRows > 24) c.textRows = 24;
    c.fontColor = data[3] >> 4;
    c.backgroundColor = data[3] & 0x0F;
    input.seed = data[4];
    input.text = std::string_view(reinterpret_cast<const char*>(data + kHeaderBytes), size - kHeaderBytes);
    return true;
}

// Chunk sizes 1..16 from a small generator, so that a crash reproduces.
class ChunkSizes {
public:
    explicit ChunkSizes(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    size_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return 1 + (state_ >> 16) % 16;
    }

private:
    uint32_t state_;
};

}  // namespace fuzz
