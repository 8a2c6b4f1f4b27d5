// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FilePanels.h"

#include "platform/Translate.h"

#include "files/FileUtils.h"
#include "platform/Hex.h"
#include "platform/MainThread.h"
#include "platform/Time.h"

#include <atomic>
#include <memory>

namespace {

// Shows the open and save panels and turns the chosen URL into a path that the file system can
// find. Both entry points pass a closure to runPanel, which runs it on the main thread, and give a
// non-empty answer to existingSpelling; a cancelled panel stays "". Decoding goes through
// RemovePercentEncoding, then Precompose.
int hexValue(char c) { return zel::HexValues[static_cast<uint8_t>(c)]; }

// "/a/b" gives "/a"; "/a" and "a" both give "", which existingSpelling takes as no parent to test.
std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Linux file systems do not normalise names: a name stored decomposed is only
// found under its decomposed spelling. Keep that spelling whenever the
// precomposed one names nothing while the other does.
std::string existingSpelling(const std::string& url) {
    // For "u%CC%88", path holds the composed ü (C3 BC) while raw keeps the bytes 75 CC 88.
    const std::string path = zel::files::URLToPath(url);
    std::string raw = zel::files::RemovePercentEncoding(url);
    if (raw.rfind("file://", 0) == 0) raw.erase(0, 7);
    if (raw == path) return path;
    // If both spellings exist, the precomposed one wins.
    if (f_PathKind(path) == 0 && f_PathKind(raw) > 0) return raw;
    // A new file to be saved exists under neither spelling, so its folder decides.
    const std::string parent = parentOf(path), rawParent = parentOf(raw);
    if (!parent.empty() && f_PathKind(parent) == 0 && f_PathKind(rawParent) > 0) return raw;
    return path;
}

// Runs a panel on the main thread and hands its URL back to the caller's thread.
std::string runPanel(std::function<std::string()> panel) {
    // Waiting here on the main thread would block the very thread that has to run the panel.
    if (zel::isMainThread()) return panel();
    zel::sleepNanoseconds(20'000'000);
    struct Shared {
        std::string result;
        std::atomic<bool> done{false};
    };
    auto shared = std::make_shared<Shared>();
    zel::runOnMain([shared, panel = std::move(panel)] {
        shared->result = panel();
        // Stored after the result, so a waiter that sees done also sees the finished string.
        shared->done.store(true);
    });
    while (!shared->done.load()) zel::sleepNanoseconds(1'000'000);
    return shared->result;
}

}  // namespace

namespace zel::files {
std::string RemovePercentEncoding(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Two characters must follow, so a final "%4" is copied unchanged.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%C3" gives 12 * 16 + 3 = 195. Decoded output is not scanned again: "%2541"
                // becomes "%41", not "A".
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];  // a stray "%" stays as it is
    }
    return out;
}

std::string URLToPath(const std::string& url) {
    std::string path = Precompose(RemovePercentEncoding(url));
    if (path.rfind("file://", 0) == 0) path.erase(0, 7);
    return path;
}

std::string OpenPanelPrompt(bool chooseDirectories) {
    return chooseDirectories ? zel::translate("FilePanels", "Wählen") : zel::translate("FilePanels", "Öffnen");
}

std::vector<std::string> SplitFileTypes(const std::string& fileTypes) {
    std::vector<std::string> types;
    // Without this, the loop would return one empty type instead of none.
    if (fileTypes.empty()) return types;
    size_t start = 0;
    for (;;) {
        const auto comma = fileTypes.find(',', start);
        // For the last piece comma is npos, and substr cuts the oversized count at the end. Empty
        // pieces are kept: "a,,b" gives three.
        types.push_back(fileTypes.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return types;
}
}  // namespace zel::files

std::string f_OpenPanel(const std::string& title, const std::string& message, const std::string& fileTypes,
                        bool chooseFiles, bool chooseDirectories) {
    const std::string url =
        runPanel([=] { return zel::platform().openPanel(title, message, fileTypes, chooseFiles, chooseDirectories); });
    return url.empty() ? std::string() : existingSpelling(url);
}

std::string f_SavePanel(const std::string& proposedName, const std::string& title, const std::string& message,
                        const std::string& fileTypes) {
    const std::string url =
        runPanel([=] { return zel::platform().savePanel(proposedName, title, message, fileTypes); });
    return url.empty() ? std::string() : existingSpelling(url);
}
