// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/WindowImage.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "runtime/windows/Color.h"
#include "runtime/windows/VideoMemory.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using zel::render::Image;
using zel::render::ImageRef;

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZEL_X86 1
#endif

// ---------------------------------------------------------------------------
// Buffers. Views ask for a picture of the same size many times a second; a
// freshly mapped 4 MB buffer costs a page fault per 4 KiB on first touch, so
// freed buffers wait in a small pool for the next picture.
namespace {

constexpr size_t kPoolSlots = 4;

struct BufferPool {
    std::mutex mutex;
    std::vector<std::pair<uint32_t*, size_t>> buffers;  // (buffer, capacity in pixels)
};

BufferPool& pool() {
    static BufferPool* p = new BufferPool;  // outlives pictures still held at exit
    return *p;
}

uint32_t* takeBuffer(size_t pixels, size_t& capacity) {
    {
        BufferPool& p = pool();
        std::lock_guard lock(p.mutex);
        for (size_t i = 0; i < p.buffers.size(); ++i) {
            auto [buffer, cap] = p.buffers[i];
            if (cap >= pixels && cap / 2 <= pixels) {
                p.buffers.erase(p.buffers.begin() + static_cast<std::ptrdiff_t>(i));
                capacity = cap;
                return buffer;
            }
        }
    }
    const size_t bytes = (pixels * 4 + 63) / 64 * 64;
    capacity = pixels;
    return static_cast<uint32_t*>(std::aligned_alloc(64, bytes));
}

void giveBack(uint32_t* buffer, size_t capacity) {
    BufferPool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        if (p.buffers.size() < kPoolSlots) {
            p.buffers.emplace_back(buffer, capacity);
            return;
        }
    }
    std::free(buffer);
}

}  // namespace

namespace zel::render {
Image::Image(int64_t width, int64_t height) : Width(width), Height(height) {
    if (width > 0 && height > 0) pixels_ = takeBuffer(pixelCount(), capacity_);
}
}  // namespace zel::render

Image::~Image() {
    if (pixels_) giveBack(pixels_, capacity_);
}

namespace zel::render {
void* Image::retain(const std::shared_ptr<Image>& image) { return new std::shared_ptr<Image>(image); }

void Image::release(void* handle) { delete static_cast<std::shared_ptr<Image>*>(handle); }
}  // namespace zel::render

// ---------------------------------------------------------------------------
// Pixel conversion. Depths 8, 16, 24 and 32 store B bytes per pixel and all
// become 0xFF000000 | R << 16 | G << 8 | B by picking bytes, which one byte
// shuffle per four pixels does; depths 1 and 4 go through tables.
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

template <int B>
void convertScalar(const uint8_t* s, uint32_t* d, size_t n) {
    for (size_t i = 0; i < n; ++i, s += B) {
        if constexpr (B == 1) d[i] = kOpaque | s[0] * 0x010101u;
        if constexpr (B == 2) d[i] = kOpaque | s[1] * 0x010101u;
        if constexpr (B == 3) d[i] = kOpaque | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
        if constexpr (B == 4) d[i] = kOpaque | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 8 | s[3];
    }
}

using Converter = void (*)(const uint8_t*, uint32_t*, size_t);

#ifdef ZEL_X86
// Shuffle masks for four pixels: output bytes (blue, green, red, alpha) of
// pixel i taken from the stored bytes; -1 gives 0, alpha is ORed in after.
template <int B>
constexpr std::array<int8_t, 16> shuffleMask() {
    std::array<int8_t, 16> m{};
    for (int i = 0; i < 4; ++i) {
        int red, green, blue;
        if (B == 1) red = green = blue = i;
        if (B == 2) red = green = blue = 2 * i + 1;
        if (B == 3) red = 3 * i, green = 3 * i + 1, blue = 3 * i + 2;
        if (B == 4) red = 4 * i + 1, green = 4 * i + 2, blue = 4 * i + 3;
        m[4 * i] = static_cast<int8_t>(blue);
        m[4 * i + 1] = static_cast<int8_t>(green);
        m[4 * i + 2] = static_cast<int8_t>(red);
        m[4 * i + 3] = -1;
    }
    return m;
}

template <int B>
__attribute__((target("ssse3"))) void convertSsse3(const uint8_t* s, uint32_t* d, size_t n) {
    static constexpr auto m = shuffleMask<B>();
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.data()));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kOpaque));
    // Each step reads 16 bytes for 4 pixels; stop while they still lie inside the picture.
    const size_t srcBytes = n * B;
    size_t i = 0;
    for (; i * B + 16 <= srcBytes && i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * B));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_shuffle_epi8(v, mask), alpha));
    }
    convertScalar<B>(s + i * B, d + i, n - i);
}

template <int B>
__attribute__((target("avx2"))) void convertAvx2(const uint8_t* s, uint32_t* d, size_t n) {
    static constexpr auto m = shuffleMask<B>();
    const __m128i mask128 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.data()));
    const __m256i mask = _mm256_broadcastsi128_si256(mask128);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kOpaque));
    // One 32-byte load per 8 pixels; the upper lane is moved to start at the
    // fifth pixel (byte 4B) so that both lanes shuffle alike.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, B, B + 1, B + 2, B + 3);
    const size_t srcBytes = n * B;
    size_t i = 0;
    for (; i * B + 32 <= srcBytes && i + 8 <= n; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i * B));
        const __m256i w = _mm256_permutevar8x32_epi32(v, lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(_mm256_shuffle_epi8(w, mask), alpha));
    }
    convertSsse3<B>(s + i * B, d + i, n - i);
}

struct Converters {
    Converter byBytes[5];
};

Converters chooseConverters() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return {{nullptr, convertAvx2<1>, convertAvx2<2>, convertAvx2<3>, convertAvx2<4>}};
    if (__builtin_cpu_supports("ssse3"))
        return {{nullptr, convertSsse3<1>, convertSsse3<2>, convertSsse3<3>, convertSsse3<4>}};
    return {{nullptr, convertScalar<1>, convertScalar<2>, convertScalar<3>, convertScalar<4>}};
}
#else
Converters chooseConverters() {
    return {{nullptr, convertScalar<1>, convertScalar<2>, convertScalar<3>, convertScalar<4>}};
}
#endif

Converter converterFor(int bytesPerPixel) {
    static const Converters table = chooseConverters();
    return table.byBytes[bytesPerPixel];
}

uint32_t paletteEntry(int i) {
    return kOpaque | uint32_t(PaletteRed[i]) << 16 | uint32_t(PaletteGreen[i]) << 8 | PaletteBlue[i];
}

// Depth 1: one stored byte gives eight pixels, leftmost in bit 7.
struct MonoTable {
    uint32_t pixels[256][8];
    MonoTable() {
        const uint32_t black = paletteEntry(0), white = paletteEntry(15);
        for (int b = 0; b < 256; ++b)
            for (int bit = 0; bit < 8; ++bit) pixels[b][bit] = (b >> (7 - bit)) & 1 ? white : black;
    }
};

void convertDepth1(const uint8_t* s, uint32_t* d, size_t n) {
    static const MonoTable table;
    const size_t whole = n / 8;
    for (size_t i = 0; i < whole; ++i) std::memcpy(d + 8 * i, table.pixels[s[i]], sizeof table.pixels[0]);
    for (size_t i = whole * 8; i < n; ++i) d[i] = table.pixels[s[i / 8]][i % 8];
}

// Depth 4: one stored byte gives two pixels, the even one in the high nibble.
void convertDepth4(const uint8_t* s, uint32_t* d, size_t n) {
    uint32_t lookup[16];
    for (int i = 0; i < 16; ++i) lookup[i] = paletteEntry(i);
    uint32_t pairs[256][2];
    for (int b = 0; b < 256; ++b) {
        pairs[b][0] = lookup[b >> 4];
        pairs[b][1] = lookup[b & 15];
    }
    const size_t whole = n / 2;
    for (size_t i = 0; i < whole; ++i) std::memcpy(d + 2 * i, pairs[s[i]], sizeof pairs[0]);
    if (n % 2) d[n - 1] = lookup[s[whole] >> 4];
}

bool convert(int64_t depth, const uint8_t* s, uint32_t* d, size_t n) {
    switch (depth) {
    case 1: convertDepth1(s, d, n); return true;
    case 4: convertDepth4(s, d, n); return true;
    case 8: converterFor(1)(s, d, n); return true;
    case 16: converterFor(2)(s, d, n); return true;
    case 24: converterFor(3)(s, d, n); return true;
    case 32: converterFor(4)(s, d, n); return true;
    default: return false;
    }
}

}  // namespace

ImageRef t_WindowImage(uint8_t n) {
    if (!MemoryReady.load() || n > 7) return nullptr;
    ImageRef image;
    int64_t illegalPixels = 0;
    {
        RuntimeGuard guard;
        t_Window& w = WindowTable[n];
        if (!w.Initialized) {
            zel::logLine("t_WindowImage: Graphic window #" + std::to_string(n) + " not initialized.");
            return nullptr;
        }
        if (!w.Visible) return nullptr;
        const int64_t t0 = zel::absoluteMicroseconds();
        const int64_t width = w.Width > 0 ? w.Width : 0;
        const int64_t height = w.Height > 0 ? w.Height : 0;
        auto picture = std::make_shared<Image>(width, height);
        if (convert(w.BitDepth, Memory + w.MemoryStart, picture->pixels(), picture->pixelCount()))
            image = std::move(picture);
        else
            illegalPixels = width * height;
        w.UpdateDuration = zel::absoluteMicroseconds() - t0;
        w.UpdateFinished = zel::absoluteMilliseconds();
    }
    // Logged after the lock is released: the renderer must not hold up the
    // program thread for a million log lines.
    for (int64_t i = 0; i < illegalPixels; ++i) zel::logLine("t_WindowImage: Illegal bit depth.");
    return image;
}
