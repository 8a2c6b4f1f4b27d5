/*
 * Each call opens the file anew for appending and closes it again; without a file name it does
 * nothing.
 */
#include "platform/qt/TestState.h"

#include <cstdlib>
#include <fstream>

namespace zel::qt {

void recordTestState(const std::string& key, const std::string& value) {
    const char* file = std::getenv("ZEL_TEST_STATE_FILE");
    if (!file || !*file) return;
    std::ofstream(file, std::ios::app) << key << ' ' << value << '\n';
}

} // namespace zel::qt
