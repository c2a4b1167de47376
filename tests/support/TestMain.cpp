/*
 * Runs every Google Test after the test environment has been prepared.
 */
#include <gtest/gtest.h>

#include "support/TempHome.h"

int main(int argc, char** argv) {
    qorw::test::SetTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
