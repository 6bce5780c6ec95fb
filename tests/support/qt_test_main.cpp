// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for the tests that need a QApplication: offscreen unless the
// caller chose a platform, so the tests run without a display (test
// discovery runs this binary at build time, outside the test environment).
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
