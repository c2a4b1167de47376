#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Application.h"
#include "config/KeyValueFile.h"
#include "support/TempHome.h"
#include "ui/ConsoleFonts.h"

namespace {
bool g_russianNumbers = false;  // what the application object set, before the console put it back
}

TEST(Locale, NumbersStayInTheCFormatUnderARussianLocale) {
    if (!g_russianNumbers) GTEST_SKIP() << "ru_RU.UTF-8 is not installed here (scripts/deps.sh generates it)";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8.5lf", 0.5);
    EXPECT_STREQ(buf, " 0.50000");
    double d = 0;
    EXPECT_TRUE(qorw::ScanDouble("scaleLeft = 0.5", d));
    EXPECT_DOUBLE_EQ(d, 0.5);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

int main(int argc, char** argv) {
    qorw::test::SetTestEnvironment();
    // The application object takes its locale from here, as it would on a Russian desktop.
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    g_russianNumbers = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    qorw::RestoreNumericLocale();
    // The windows' font, as the console names it right after creating its application.
    qorw::UseConsoleFonts();
    return RUN_ALL_TESTS();
}
