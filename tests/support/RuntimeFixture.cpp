#include "support/RuntimeFixture.h"

#include "runtime/windows/InitWindow.h"

t_Font RuntimeFixture::testFont(int width, int height) {
    t_Font font;
    font.Format = kFontFormatGrey;
    font.Start = 0;
    font.End = 255;
    font.Width = width;
    font.Height = height;
    font.Data.assign(static_cast<size_t>(256 * width * height), 0);
    return font;
}

void RuntimeFixture::openStartupWindows() {
    t_InitWindow(0, 24, true, 1280, 800, 16, 16, testFont(16, 32), true);
    t_InitWindow(1, 4, true, 640, 400, 16, 16, EmptyFont, true);
}
