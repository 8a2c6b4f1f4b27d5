// SPDX-License-Identifier: GPL-3.0-or-later
// Canonical precomposition (NFC) of a file name, by libutf8proc. Bytes that
// are not well-formed UTF-8 stay as they are; the runs between them are
// normalised on their own.
#include "files/FilePanels.h"

#include "platform/Utf8.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

bool isAscii(std::string_view run) {
    for (const char c : run)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

void appendComposed(std::string& out, std::string_view run) {
    if (isAscii(run)) {  // nothing to compose
        out += run;
        return;
    }
    utf8proc_uint8_t* composed = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(run.data()), static_cast<utf8proc_ssize_t>(run.size()),
                     &composed, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(composed, &std::free);
    if (length < 0) {  // only out of memory, the run being well-formed
        out += run;
        return;
    }
    out.append(reinterpret_cast<const char*>(composed), static_cast<size_t>(length));
}

}  // namespace

namespace zel::files {
std::string Precompose(const std::string& utf8) {
    const std::string_view s(utf8);
    std::string out;
    out.reserve(s.size());
    size_t runStart = 0;
    for (size_t i = 0; i < s.size();) {
        const zel::utf8::Decoded d = zel::utf8::decode(s, i);
        if (d.valid) {
            i += d.length;
            continue;
        }
        appendComposed(out, s.substr(runStart, i - runStart));
        out += s[i++];
        runStart = i;
    }
    appendComposed(out, s.substr(runStart));
    return out;
}
}  // namespace zel::files
