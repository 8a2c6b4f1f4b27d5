// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line's bytes as UTF-8 text for people and files: decoded from the
// port's character set, with every control character (C0, DEL, C1) left out
// and malformed UTF-8 shown as U+FFFD.
#include "emulation/Charset.h"

#include <string>
#include <string_view>

std::string LineText(std::string_view bytes, zel::emulation::Charset charset);
