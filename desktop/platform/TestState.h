// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the end-to-end tests: with ZEL_TEST_STATE_FILE set, widgets whose state
// a test cannot read off the screen append "key value" lines to that file.
// With ZEL_TEST_CHOSEN_FILES="/a:/b" set, a file chooser that asks for files
// to open answers these at once instead of showing itself: keys typed into
// a file dialog on a bare X server do not reliably arrive.
#include <optional>
#include <string>
#include <vector>

namespace zel::qt {
void recordTestState(const std::string& key, const std::string& value);
std::optional<std::vector<std::string>> testChosenFiles();
}
