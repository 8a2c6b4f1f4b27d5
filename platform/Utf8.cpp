// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Utf8.h"

namespace zel::utf8 {

bool isValid(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const Decoded d = decode(s, i);
        if (!d.valid) return false;
        // The length is at least 1 and never passes the end, so decode() always gets a position
        // inside s.
        i += d.length;
    }
    return true;
}

}  // namespace zel::utf8
