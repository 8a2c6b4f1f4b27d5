// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "runtime/windows/Font.h"

#include <cstdint>
#include <string>

// (Re)initialises program window n: allocates its graphic and text blocks,
// binds it to its view, titles and sizes it.
void t_InitWindow(uint8_t n, int64_t bitDepth, bool autoUpdate, int64_t width, int64_t height, int64_t borderWidth,
                  int64_t borderHeight, const t_Font& font, bool titleVisible);

namespace zel::windows {
// Called for window n each time it is set up anew; the text layer installs
// the forgetting of its own per-window state here.
void InstallScreenStateReset(void (*reset)(uint8_t n));

// Gives initialised window n a picture of `width` x `height` pixels and a
// text screen of as many of its font's cells, at the same depth, in new
// blocks of the emulated memory (the blocks below move up as at a new
// initialisation). The record keeps everything else; the new blocks are not
// cleared. False, with nothing changed, when the window has no text font or
// the memory cannot hold the new blocks. Runtime lock held.
bool ResizeBlocks(uint8_t n, int64_t width, int64_t height);
// The window fonts of other cell sizes, for a screen that changes its cell
// (the font loader above installs the reading); EmptyFont when there is none.
void InstallFaceLoader(t_Font (*load)(int64_t cellWidth, int64_t cellHeight));
t_Font LoadFace(int64_t cellWidth, int64_t cellHeight);
// The bytes the blocks of such a picture and text screen take at most (the
// alignment of both included), for working out what fits.
int64_t BlockBytesFor(int64_t bitDepth, int64_t width, int64_t height, int64_t columns, int64_t lines);
// The bytes window n could have for its blocks: what is free and what it holds now.
int64_t BlockBytesAvailable(uint8_t n);
}  // namespace zel::windows
