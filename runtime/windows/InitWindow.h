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
}  // namespace zel::windows
