// gtest main for tests that need a Qt application. Runs offscreen unless told otherwise, and
// puts the numeric locale back to "C" and names the windows' font as the console does right
// after creating its application.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "support/TempHome.h"
#include "ui/ConsoleFonts.h"

int main(int argc, char** argv) {
    qorw::test::SetTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    qorw::UseConsoleFonts();
    return RUN_ALL_TESTS();
}
