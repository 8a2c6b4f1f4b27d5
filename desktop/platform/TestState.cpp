// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/platform/TestState.h"

#include <cstdlib>
#include <fstream>

namespace zel::qt {

// Two test hooks driven by environment variables, each of which does nothing when its variable is
// unset or empty.
void recordTestState(const std::string& key, const std::string& value) {
    const char* file = std::getenv("ZEL_TEST_STATE_FILE");
    if (!file || !*file) return;
    std::ofstream(file, std::ios::app) << key << ' ' << value << '\n';
}

std::optional<std::vector<std::string>> testChosenFiles() {
    const char* list = std::getenv("ZEL_TEST_CHOSEN_FILES");
    if (!list || !*list) return std::nullopt;
    std::vector<std::string> files;
    std::string rest = list;
    // Cuts off one path per colon and drops empty pieces: "/a::/b" gives "/a" and "/b", while ":"
    // alone gives an empty list, not nullopt.
    for (size_t colon; (colon = rest.find(':')) != std::string::npos; rest.erase(0, colon + 1))
        if (colon > 0) files.push_back(rest.substr(0, colon));
    if (!rest.empty()) files.push_back(rest);
    return files;
}

}  // namespace zel::qt
