// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop tests run widgets without a display unless told otherwise, with the
// build's fonts, and remember settings and window places in a folder of the
// build, never in the user's own configuration; German, whatever the locale. Set here rather than by
// ctest, whose discovered tests keep only the first of several variables.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZELTERMINAL_RESOURCES")) qputenv("ZELTERMINAL_RESOURCES", ZEL_TEST_RESOURCE_DIR);
    if (!qEnvironmentVariableIsSet("ZELTERMINAL_LANG")) qputenv("ZELTERMINAL_LANG", "de");
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) qputenv("XDG_CONFIG_HOME", ZEL_TEST_CONFIG_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
