// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/FontLoader.h"

#include "files/FileUtils.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "render/GlyphPageLoader.h"
#include "runtime/windows/InitWindow.h"
#include "runtime/windows/VideoMemory.h"

#include <algorithm>
#include <cstring>
#include <limits>

using zel::logLine;

namespace {

// Expands LZW codes one at a time. A dictionary entry is kept as (prefix
// code, last byte): an entry is its prefix's bytes followed by one byte, so
// the dictionary costs a few bytes per code however long the entries grow.
class LzwDecoder {
public:
    // Codes above maxCode can never occur (the code width caps them), so
    // their entries need not be kept.
    explicit LzwDecoder(int64_t maxCode) : maxStored_(maxCode) {}

    // False when the stream is invalid or expands too far; the decoder is
    // then finished and its output must be dropped.
    bool add(int64_t k) {
        const size_t entryStart = out_.size();
        if (!started_) {
            if (k < 0 || k > 255) return false;
            out_.push_back(static_cast<uint8_t>(k));
            started_ = true;
        } else {
            if (k < 0 || k > nextFree_) return false;
            if (k < 256) {
                out_.push_back(static_cast<uint8_t>(k));
            } else if (k < nextFree_) {
                if (static_cast<size_t>(k - 256) >= prefix_.size()) return false;  // beyond what the width allows
                appendEntry(k);
            } else {
                // The code being defined: previous entry followed by its own first byte.
                // The previous entry ends where this one begins, so the copy never overlaps.
                const size_t n = previousLength_;
                if (entryStart + n + 1 > kMaxFontDataBytes) return false;
                out_.resize(entryStart + n + 1);
                std::memcpy(out_.data() + entryStart, out_.data() + previousStart_, n);
                out_[entryStart + n] = out_[previousStart_];
            }
            if (nextFree_ <= maxStored_) {
                prefix_.push_back(static_cast<int32_t>(previousCode_));
                last_.push_back(out_[entryStart]);
            }
            ++nextFree_;
        }
        if (out_.size() > kMaxFontDataBytes) return false;
        previousCode_ = k;
        previousStart_ = entryStart;
        previousLength_ = out_.size() - entryStart;
        return true;
    }

    std::vector<uint8_t> take() { return std::move(out_); }

private:
    // Walks the prefix chain (last byte first), then puts the bytes in order.
    void appendEntry(int64_t code) {
        const size_t start = out_.size();
        while (code >= 256) {
            const auto i = static_cast<size_t>(code - 256);
            out_.push_back(last_[i]);
            code = prefix_[i];
        }
        out_.push_back(static_cast<uint8_t>(code));
        std::reverse(out_.begin() + static_cast<std::ptrdiff_t>(start), out_.end());
    }

    int64_t maxStored_;
    int64_t nextFree_ = 256;
    bool started_ = false;
    int64_t previousCode_ = 0;
    size_t previousStart_ = 0, previousLength_ = 0;
    std::vector<int32_t> prefix_;
    std::vector<uint8_t> last_;
    std::vector<uint8_t> out_;
};

// Calls f(code) for each width-bit code of the stream until f returns false.
// A code too large for int64_t saturates (it is invalid anyway).
template <class F>
void forEachCode(std::span<const uint8_t> bytes, int64_t width, F f) {
    if (width <= 0) return;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t a = 0, n = 0;
    for (uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            const int b = (byte >> bit) & 1;
            a = a > (kMax - 1) / 2 ? kMax : 2 * a + b;
            if (++n == width) {
                if (!f(a)) return;
                a = 0;
                n = 0;
            }
        }
    }
}

// Largest value a code of this width can have, capped to what the
// dictionary's 32-bit prefixes can hold (the output limit keeps the number of
// codes, and so of entries, far below that).
int64_t maxCodeOfWidth(int64_t width) {
    if (width >= 31) return std::numeric_limits<int32_t>::max();
    return (int64_t{1} << width) - 1;
}

uint32_t bigEndian(std::span<const uint8_t> b, size_t offset, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i) v = (v << 8) | b[offset + i];
    return v;
}

void couldNotLoad(const std::string& name) {
    logLine("t_LoadFontResource: Could not load file \u201E" + name + "\u201C");
}

constexpr size_t kFixedFieldsEnd = 14;  // Start of Reserved; a shorter file lacks the cell size
constexpr size_t kFullHeader = 16;

}  // namespace

std::vector<int64_t> unpackcodes(std::span<const uint8_t> bytes, int64_t width) {
    std::vector<int64_t> codes;
    if (width > 0) codes.reserve(bytes.size() * 8 / static_cast<size_t>(std::min<int64_t>(width, 64)));
    forEachCode(bytes, width, [&](int64_t code) {
        codes.push_back(code);
        return true;
    });
    return codes;
}

std::vector<uint8_t> lzwdecompress(std::span<const int64_t> codes) {
    LzwDecoder decoder(std::numeric_limits<int32_t>::max());
    for (int64_t k : codes)
        if (!decoder.add(k)) return {};
    return decoder.take();
}

t_Font t_DecompressFont(t_Font font) {
    if (font.Format != kFontFormatRawCompressed && font.Format != kFontFormatGreyCompressed) return font;
    if (!font.Data.empty()) {
        const int64_t width = font.Data[0];
        LzwDecoder decoder(maxCodeOfWidth(width));
        bool valid = true;
        forEachCode(std::span<const uint8_t>(font.Data).subspan(1), width, [&](int64_t code) {
            valid = decoder.add(code);
            return valid;
        });
        font.Data = valid ? decoder.take() : std::vector<uint8_t>{};
    }
    font.Format = font.Format == kFontFormatGreyCompressed ? kFontFormatGrey : kFontFormatRaw;
    return font;
}

namespace zel::render {
t_Font ParseFont(const std::string& name, std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        couldNotLoad(name);
        return EmptyFont;
    }
    t_Font font = EmptyFont;
    const size_t headerSize = bytes[0];
    if (bytes.size() < headerSize) {
        logLine("t_LoadFontResource: Invalid header size");
        font.HeaderSize = static_cast<int64_t>(headerSize);
        return font;
    }
    // Neither the identifier nor the cell size can be read from a shorter
    // file, and a file without data after its header holds no font.
    if (bytes.size() < 5) {
        couldNotLoad(name);
        return EmptyFont;
    }
    const std::array<uint8_t, 4> identifier = {bytes[1], bytes[2], bytes[3], bytes[4]};
    if (identifier != FontIdentifier) {
        logLine("t_LoadFontResource: Invalid file type");
        font.HeaderSize = static_cast<int64_t>(headerSize);
        font.Identifier = identifier;
        return font;
    }
    if (bytes.size() < kFixedFieldsEnd || bytes.size() == headerSize) {
        couldNotLoad(name);
        return EmptyFont;
    }
    font.HeaderSize = static_cast<int64_t>(headerSize);
    font.Identifier = identifier;
    font.Format = bytes[5];
    font.Size = bigEndian(bytes, 6, 4);
    font.Start = bytes[10];
    font.End = bytes[11];
    font.Width = bytes[12];
    font.Height = bytes[13];
    font.Reserved = bytes.size() < kFullHeader ? 0 : bigEndian(bytes, 14, 2);
    // A cell size of 0 is loaded as it is: the window initialisation refuses such a font.
    font.Data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(headerSize), bytes.end());
    return t_DecompressFont(std::move(font));
}
}  // namespace zel::render

t_Font t_LoadFontResource(const std::string& name) {
    const std::string path = zel::platform().resourceFolder() + "/" + name;
    const std::vector<uint8_t> bytes = getbinaryfromfile(path);
    return zel::render::ParseFont(name, bytes);
}

void t_InitWindow(uint8_t n, int64_t bitDepth, int64_t columns, int64_t rows, int64_t border,
                  const std::string& fontName) {
    zel::windows::WaitForRuntime();
    // The glyphs beyond the font's cells come from files beside it.
    zel::windows::InstallGlyphPageLoader(zel::render::LoadGlyphPage);
    const t_Font font = t_LoadFontResource(fontName);
    if (font.Data.empty()) {
        logLine("t_InitWindow: Font '" + fontName + "' not found.");
        return;
    }
    // Absurd sizes saturate instead of overflowing; the window initialisation refuses them.
    auto times = [](int64_t a, int64_t b) {
        int64_t r;
        return __builtin_mul_overflow(a, b, &r) ? std::numeric_limits<int64_t>::max() : r;
    };
    t_InitWindow(n, bitDepth, true, times(columns, font.Width), times(rows, font.Height), border, border, font, true);
}
