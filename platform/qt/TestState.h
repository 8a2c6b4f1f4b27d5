#pragma once
// For the end-to-end tests: with ZEL_TEST_STATE_FILE set, widgets whose state
// a test cannot read off the screen append "key value" lines to that file.
#include <string>

namespace zel::qt {
void recordTestState(const std::string& key, const std::string& value);
}
