// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Translate.h"

#include <atomic>
#include <utility>
#include <vector>

namespace zel {
namespace {
std::atomic<TranslationLookup> installed{nullptr};
}  // namespace

void installTranslationLookup(TranslationLookup lookup) { installed.store(lookup); }

std::string translate(const char* context, const char* source) {
    if (!source) return {};
    if (const TranslationLookup lookup = installed.load()) {
        // A null context reaches the lookup as an empty string. Only a missing result falls back
        // to source; an empty translation is returned as it is.
        if (std::optional<std::string> text = lookup(context ? context : "", source)) return std::move(*text);
    }
    return source;
}

std::string fillIn(std::string_view text, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Just one digit is read, so "%10" is marker %1 followed by a plain 0. A '%' at the very
        // end is copied.
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(text[i + 1] - '1');
            if (n < values.size()) {
                out.append(values[n]);
                // Steps onto the digit, and the loop's own increment then passes it. Without an
                // argument only '%' is copied here, the digit in the next round.
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace zel
