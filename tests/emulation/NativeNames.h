// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Native byte strings compared in tests are printed by name (see
// emulation/NativeCodeNames.h), so that a failing decoder test says what went
// wrong in words: "Home Down×5 Right×10 'x'". Compare Native values
// (EXPECT_EQ(native(run.data), native(expected))) to get them printed so.
#include "emulation/NativeCodeNames.h"
#include "runtime/text/NativeCodes.h"

#include <ostream>
#include <string>
#include <string_view>

namespace conn {

struct Native {
    std::string bytes;
    bool operator==(const Native&) const = default;
};
inline Native native(std::string_view bytes) { return {std::string(bytes)}; }
inline void PrintTo(const Native& value, std::ostream* os) { *os << SpellNativeCodes(value.bytes); }

}  // namespace conn
