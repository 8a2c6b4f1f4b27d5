// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of one program window: where its picture and text live in the
// emulated memory, its frame, colours, font and cursor.
#include "platform/Platform.h"
#include "runtime/windows/CellPlane.h"
#include "runtime/windows/Color.h"
#include "runtime/windows/Font.h"

#include <cstdint>
#include <string>

// The fields a window snapshot (WindowSnapshot.h) copies as they are, in
// three runs of the record: FIELD(type, name, default). The record and the
// snapshot both expand these lists, so neither can miss or misspell a field.
#define ZEL_WINDOW_STATE_FIELDS(FIELD)                                                                                 \
    FIELD(bool, Initialized, false)                                                                                    \
    FIELD(bool, Visible, false)                                                                                        \
    FIELD(bool, IgnoreEvents, false)                                                                                   \
    FIELD(bool, AutoUpdate, false)                                                                                     \
    FIELD(bool, QuickUpdate, false)                                                                                    \
    FIELD(bool, ScrollLock, false)                                                                                     \
    FIELD(bool, VerticalBlank, true)                                                                                   \
    FIELD(int64_t, UpdateStarted, 0)                                                                                   \
    FIELD(int64_t, UpdateFinished, 0)                                                                                  \
    FIELD(int64_t, UpdateDuration, 0)                                                                                  \
    FIELD(int64_t, RefreshRate, 30)                                                                                    \
    FIELD(zel::WindowRef, Window, nullptr)                                                                             \
    FIELD(zel::ViewRef, View, nullptr)

#define ZEL_WINDOW_FRAME_FIELDS(FIELD)                                                                                 \
    FIELD(int64_t, TitleHeight, 0)                                                                                     \
    FIELD(int64_t, BorderWidth, 0)                                                                                     \
    FIELD(int64_t, BorderHeight, 0)                                                                                    \
    FIELD(t_RGBColor, RGBColorBorder, (t_RGBColor{255, 0, 0, 0}))                                                      \
    FIELD(int64_t, BitDepth, 0)                                                                                        \
    FIELD(int64_t, Width, 0)                                                                                           \
    FIELD(int64_t, Height, 0)

#define ZEL_WINDOW_TEXT_FIELDS(FIELD)                                                                                  \
    FIELD(int64_t, TextWidth, 0)                                                                                       \
    FIELD(int64_t, TextHeight, 0)                                                                                      \
    FIELD(int64_t, TextFirstColumn, 0)                                                                                 \
    FIELD(int64_t, TextLastColumn, 0)                                                                                  \
    FIELD(int64_t, TextFirstLine, 0)                                                                                   \
    FIELD(int64_t, TextLastLine, 0)                                                                                    \
    FIELD(int64_t, TextHpos, 0)                                                                                        \
    FIELD(int64_t, TextVpos, 0)                                                                                        \
    FIELD(uint8_t, TextColor, 0)                                                                                       \
    FIELD(uint8_t, TextRendition, 0)

#define ZEL_WINDOW_DECLARE_FIELD(type, name, value) type name = value;

struct t_Window {
    ZEL_WINDOW_STATE_FIELDS(ZEL_WINDOW_DECLARE_FIELD)
    zel::Rect DrawingRect{};
    ZEL_WINDOW_FRAME_FIELDS(ZEL_WINDOW_DECLARE_FIELD)
    t_RGBColor RGBColor{255, 0, 0, 0};
    int64_t DrawingMode = 0;
    int64_t PositionX = 0;
    int64_t PositionY = 0;
    int64_t MemoryStart = -1;
    int64_t MemoryEnd = -1;
    t_Font Font = EmptyFont;
    ZEL_WINDOW_TEXT_FIELDS(ZEL_WINDOW_DECLARE_FIELD)
    bool TextInverse = false;
    int64_t TextDisplayMode = 0;
    int64_t TextCursorLevel = 0;
    int64_t TextRedirectOutput = 1;
    std::string InputString;
    bool InputFinished = false;
    int64_t InputMode = 0;
    int64_t InputHpos = 0;
    int64_t InputVpos = 0;
    int64_t InputCursorPos = 0;
    int64_t InputMaxCharacters = 0;
    int64_t LoResOffsetX = 0;
    int64_t LoResOffsetY = 0;
    int64_t LoResMode = 0;
    int64_t TextMemoryStart = -1;
    int64_t TextMemoryEnd = -1;
    // Text operations may leave the picture behind the cells until someone
    // looks (LazyPixels.h); false draws every cell at once.
    bool LazyPixels = true;
    // Screen operations (runtime/text/NativeCodes.h): the scroll region as
    // absolute lines (0: none, the whole text window scrolls), the screen
    // command waiting for its argument byte, what printing in the last column
    // does (kWrap*), and a wrap left for the next character (kWrapDeferred).
    int64_t TextRegionTop = 0;
    int64_t TextRegionBottom = 0;
    int64_t TextPendingCommand = 0;
    int64_t TextWrap = 0;
    bool TextWrapPending = false;
    // The code point's upper bytes and flags (kEscCharHigh, kEscCharMid)
    // for the next kEscCharLow, which prints it.
    uint8_t TextCharHigh = 0;
    uint8_t TextCharMid = 0;
    // What the cells hold beyond their two bytes (CellPlane.h); TextRendition
    // above is what the next printed characters get.
    zel::windows::CellPlane Cells;

    bool hasText() const { return TextMemoryStart >= 0; }
    // Start of the colour plane, from the real text block length.
    int64_t colourPlaneStart() const { return TextMemoryStart + (TextMemoryEnd - TextMemoryStart + 1) / 2; }
};
