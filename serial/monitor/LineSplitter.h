// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Received or sent bytes cut into lines at CR, LF or CR LF, for the
// monitor's line view, the text log and the plotter. A CR LF split across
// two chunks is still one line end, and a line longer than the bound is
// cut there, so a far end that never ends a line costs bounded memory.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace zel::serial {

class LineSplitter {
public:
    static constexpr size_t kMaxLineBytes = 4096;

    // Calls onLine(std::string_view line) for every line the bytes complete,
    // without its line end; the rest waits for the next call.
    template <class OnLine>
    void feed(std::string_view bytes, OnLine&& onLine) {
        size_t at = 0;
        while (at < bytes.size()) {
            if (afterCr_) {
                afterCr_ = false;
                if (bytes[at] == '\n') {
                    ++at;
                    continue;
                }
            }
            const size_t end = lineEnd(bytes, at);
            const size_t partEnd = end == std::string_view::npos ? bytes.size() : end;
            if (pending_.empty() && end != std::string_view::npos && end - at <= kMaxLineBytes) {
                // A whole line within the bytes: no copy.
                afterCr_ = bytes[end] == '\r';
                onLine(bytes.substr(at, end - at));
                at = end + 1;
                continue;
            }
            const size_t fits = std::min(partEnd - at, kMaxLineBytes - pending_.size());
            pending_.append(bytes.substr(at, fits));
            at += fits;
            if (at < partEnd) {
                // Full: the line is cut here, its rest starts the next one.
                finishLine(onLine);
                continue;
            }
            if (end == std::string_view::npos) break;
            afterCr_ = bytes[end] == '\r';
            finishLine(onLine);
            at = end + 1;
        }
    }

    // The start of a line that has no end yet.
    std::string_view pending() const { return pending_; }
    void reset() {
        pending_.clear();
        afterCr_ = false;
    }

private:
    // The first CR or LF from at on (find_first_of looks each byte up in
    // the set of two, several times slower).
    static size_t lineEnd(std::string_view bytes, size_t at) {
        for (size_t i = at; i < bytes.size(); ++i)
            if (bytes[i] == '\r' || bytes[i] == '\n') return i;
        return std::string_view::npos;
    }

    template <class OnLine>
    void finishLine(OnLine& onLine) {
        onLine(std::string_view(pending_));
        pending_.clear();
    }

    std::string pending_;
    bool afterCr_ = false;  // a LF next is the second half of CR LF
};

}  // namespace zel::serial
