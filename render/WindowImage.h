// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of the program windows' graphic video memory.
//
// A picture is Width x Height pixels, rows top to bottom, one 32-bit value
// 0xAARRGGBB per pixel in native byte order (alpha always 255): the layout of
// QImage::Format_ARGB32, so a view can wrap the buffer without copying it:
//
//     auto* keep = Image::retain(image);
//     QImage q(image->bytes(), w, h, image->bytesPerLine(), QImage::Format_ARGB32,
//              Image::release, keep);
#include <cstddef>
#include <cstdint>
#include <memory>

namespace zel::render {
class Image {
public:
    // Uninitialised pixels; the buffer may be one that an earlier picture of
    // the same size used.
    Image(int64_t width, int64_t height);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int64_t Width = 0;
    int64_t Height = 0;

    uint32_t* pixels() { return pixels_; }
    const uint32_t* pixels() const { return pixels_; }
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(pixels_); }
    int64_t bytesPerLine() const { return 4 * Width; }
    size_t pixelCount() const { return static_cast<size_t>(Width * Height); }
    uint32_t pixel(int64_t x, int64_t y) const { return pixels_[y * Width + x]; }

    // A keep-alive handle for wrappers that free through a C callback
    // (QImage's cleanup function): retain gives the handle, release drops it.
    static void* retain(const std::shared_ptr<Image>& image);
    static void release(void* handle);

private:
    uint32_t* pixels_ = nullptr;
    size_t capacity_ = 0;  // pixels the buffer holds
};

using ImageRef = std::shared_ptr<Image>;
}  // namespace zel::render

// A fresh picture of window n, or nothing (runtime not ready, window not
// initialised or not visible, unusable bit depth). Sets the window's
// UpdateDuration and UpdateFinished.
[[nodiscard]] zel::render::ImageRef t_WindowImage(uint8_t n);
