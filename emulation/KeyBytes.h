// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a typed key sends on the line.
#include "emulation/Charset.h"
#include "emulation/OriginalKeys.h"

#include <cstdint>
#include <optional>
#include <string>

// The bytes key value k sends: what the real terminal's key sent when
// originalKeys are given (and it had that key), else the character k in the
// port's set; nothing when the set cannot carry it or k is no character.
std::optional<std::string> KeyBytes(int64_t k, zel::emulation::KeyKind kind, const OriginalKeyset* originalKeys,
                                    zel::emulation::Charset charset);
