// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blinking text. The text layer, which draws it, notes each cell printed
// blinking and installs the flip; the auto-update flips about twice a second
// while some cell may blink and not at all otherwise.
namespace zel::windows {
// Flips blinking cells between shown and hidden and redraws them; ends the
// blinking (EndBlinking) when it finds none. Takes the runtime lock itself.
using BlinkFlip = void (*)();
// A cell that blinks was printed. The caller holds the runtime lock.
void NoteBlinking(BlinkFlip flip);
// No cell blinks any more. The caller holds the runtime lock.
void EndBlinking();
// Whether a cell may blink. Any thread.
bool Blinking();
// Runs the installed flip; nothing before one is installed. Never call it
// while holding the runtime lock.
void FlipBlinking();
}  // namespace zel::windows
