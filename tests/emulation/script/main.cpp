// SPDX-License-Identifier: GPL-3.0-or-later
// The runner of the emulation scripts: test_emulation_script FILE.test (see
// ScriptRunner.h for the format).
#include "ScriptRunner.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

std::string scriptPath;

class EmulationScript : public RuntimeFixture {};

TEST_F(EmulationScript, Runs) {
    const auto fresh = [this] {
        start();
        openStartupWindows();
    };
    for (const script::Failure& f : script::RunScript(scriptPath, fresh))
        ADD_FAILURE_AT(scriptPath.c_str(), f.line) << f.message;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " [gtest options] FILE.test\n";
        return 2;
    }
    scriptPath = argv[1];
    return RUN_ALL_TESTS();
}
