// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal open and save panels. They run on the main thread; called from
// another thread, the caller hands the panel over and waits for it.
//
// The platform's panels answer with the chosen location as a URL string
// ("file://" + percent-encoded path), or "" when cancelled; these functions
// turn it into a plain path.
#include <string>
#include <vector>

std::string f_OpenPanel(const std::string& title, const std::string& message, const std::string& fileTypes,
                        bool chooseFiles, bool chooseDirectories);
std::string f_SavePanel(const std::string& proposedName, const std::string& title, const std::string& message,
                        const std::string& fileTypes);

namespace zel::files {
// The panel texts, for the platform side that builds the panels.
std::string OpenPanelPrompt(bool chooseDirectories);  // "Öffnen" or "Wählen"
}  // namespace zel::files

inline constexpr const char* kSavePanelPrompt = "Sichern";
inline constexpr const char* kSavePanelNameLabel = "Sichern unter:";

namespace zel::files {
// "a,b,c" -> {"a","b","c"}; "" -> {} (every type allowed).
std::vector<std::string> SplitFileTypes(const std::string& fileTypes);

// URL to path: percent-decoding, canonical precomposition, "file://" removed.
std::string URLToPath(const std::string& url);
// The parts of it.
std::string RemovePercentEncoding(const std::string& s);
std::string Precompose(const std::string& utf8);
}  // namespace zel::files
