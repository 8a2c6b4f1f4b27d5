// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures that catch up with their text when someone looks.
//
// Text operations keep a window's cells (its text block) exact at every step
// but may leave its picture behind: they note which cells changed and how many
// lines the whole-width text window scrolled, and the picture is brought up
// to date in one go the next time the runtime lock is taken for anything that
// is not a text operation (rendering, graphics, memory moves and clears,
// initialisation, snapshots...). The result is byte for byte what drawing
// every cell at once gives; a window whose record has LazyPixels false is
// drawn that way.
//
// The caller holds the runtime lock for all of these. The text operations
// keep the notes and do the catching up; the runtime lock calls them through
// the hook they install when a picture first lags.
#include <cstdint>

namespace zel::windows {
// What a non-text hold of the runtime lock calls first; installed by the
// text operations with their first lagging picture (nothing lags before).
void InstallPixelSync(void (*sync)());

// Brings every lagging picture up to date. Cheap when none lags.
void SyncAllPixels();
// The same for window n (0..7) alone.
void SyncWindowPixels(uint8_t n);
// Whether this thread's current hold of the runtime lock lets a picture lag:
// only when no hold of its own is a non-text operation, which may look at
// the picture before it lets go.
bool PixelsMayLagHere();
}  // namespace zel::windows
