#include <gtest/gtest.h>

#include "config/TotalShots.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::TempHome;

TEST(TotalShots, CounterSitsAsTenCharactersAtBytes8To17Scrambled) {
    const auto block = EncodeTotalShots(1234);
    std::string plain;
    for (uint8_t b : block) plain += char(uint8_t((b + 5) ^ 0xF5));
    EXPECT_EQ(plain.substr(8, 10), "      1234");
    EXPECT_EQ(block[8], uint8_t((' ' ^ 0xF5) - 5));
    EXPECT_EQ(DecodeTotalShots(std::string(block.begin(), block.end())), 1234);
}

TEST(TotalShots, FileRoundTripAndMissingOrShortFiles) {
    TempHome home;
    g_totalShots = 1234;
    EXPECT_EQ(WriteTotalShots(), 0);
    EXPECT_EQ(home.Read("Qor.tsh").size(), 25u);
    g_totalShots = 99;
    EXPECT_EQ(ReadTotalShots(), 0);
    EXPECT_EQ(g_totalShots.load(), 1234);

    for (int32_t n : {0, 1, 2147483647, -5}) {
        EXPECT_EQ(WriteTotalShotsFile(home.File("n.tsh"), n), 0);
        std::atomic<int32_t> c{7};
        EXPECT_EQ(ReadTotalShotsFile(home.File("n.tsh"), c), 0);
        EXPECT_EQ(c.load(), n);
    }

    home.Write("Qor.tsh", home.Read("Qor.tsh").substr(0, 24));
    g_totalShots = 5;
    EXPECT_EQ(ReadTotalShots(), 1) << "a short file reads as a missing one";
    EXPECT_EQ(g_totalShots.load(), 0);
    std::remove(home.File("Qor.tsh").c_str());
    g_totalShots = 5;
    EXPECT_EQ(ReadTotalShots(), 1);
    EXPECT_EQ(g_totalShots.load(), 0);
    EXPECT_EQ(WriteTotalShotsFile("/nonexistent-folder/Qor.tsh", 1), 1);
}

TEST(TotalShots, OnlyTheDigitsCount) {
    // Digits followed by a non-digit: conversion stops there; the other bytes are ignored.
    std::string plain(25, 'z');
    plain.replace(8, 10, "   42x9999");
    std::string stored;
    for (char c : plain) stored += char(uint8_t((uint8_t(c) ^ 0xF5) - 5));
    EXPECT_EQ(DecodeTotalShots(stored), 42);
}
