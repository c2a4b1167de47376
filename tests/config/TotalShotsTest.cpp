#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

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

// A counter that cannot be written says why through its result, not through errno, which the
// unlocking and the temporary file's removal may change on the way out.
TEST(TotalShots, AFailedWriteGivesItsReason) {
    TempHome home;
    const struct {
        const char* what;
        std::function<int(int*)> write;
        int reason;
    } cases[] = {
        {"written", [](int* e) { return WriteTotalShots(e); }, 0},
        {"a folder named Qor.tsh", [&home](int* e) {
             std::remove(home.File("Qor.tsh").c_str());
             home.Write("Qor.tsh/x", "a folder where the file should be");
             return WriteTotalShots(e);
         }, EISDIR},
        {"no such folder", [](int* e) { return WriteTotalShotsFile("/nonexistent-folder/Qor.tsh", 1, e); }, ENOENT},
    };
    for (const auto& c : cases) {
        int error = -1;
        EXPECT_EQ(c.write(&error), c.reason ? 1 : 0) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
    }
}

TEST(TotalShots, OnlyTheDigitsCount) {
    // Digits followed by a non-digit: conversion stops there; the other bytes are ignored.
    std::string plain(25, 'z');
    plain.replace(8, 10, "   42x9999");
    std::string stored;
    for (char c : plain) stored += char(uint8_t((uint8_t(c) ^ 0xF5) - 5));
    EXPECT_EQ(DecodeTotalShots(stored), 42);
}

// Two consoles on one program folder: each adds its own shots to what the file holds when it
// writes, so the console closed last never writes back the count it read at its start.
TEST(TotalShots, ConsolesSharingAFolderAddTheirShotsToTheFile) {
    struct Case {
        int32_t atStart, ours, fileWhenWriting, expected;
    };
    const Case cases[] = {
        {100, 0, 106, 106},   // the other console shot six and closed first
        {100, 4, 106, 110},   // both shot
        {100, 4, 100, 104},   // alone on the folder
        {2147483647, 1, 2147483647, -2147483647 - 1},  // wraps like the counter itself
    };
    for (const Case& c : cases) {
        TempHome home;
        ASSERT_EQ(WriteTotalShotsFile(home.File("Qor.tsh"), c.atStart), 0);
        ASSERT_EQ(ReadTotalShots(), 0);
        g_totalShots.fetch_add(c.ours);
        ASSERT_EQ(WriteTotalShotsFile(home.File("Qor.tsh"), c.fileWhenWriting), 0);  // the other console
        EXPECT_EQ(WriteTotalShots(), 0);
        std::atomic<int32_t> file{0};
        ReadTotalShotsFile(home.File("Qor.tsh"), file);
        EXPECT_EQ(file.load(), c.expected) << c.atStart << " +" << c.ours << " / " << c.fileWhenWriting;
        EXPECT_EQ(g_totalShots.load(), c.expected) << "the console shows what the file holds";
        // A second write adds nothing twice.
        EXPECT_EQ(WriteTotalShots(), 0);
        ReadTotalShotsFile(home.File("Qor.tsh"), file);
        EXPECT_EQ(file.load(), c.expected);
    }
}

// Several consoles writing at the same moment lose no shot: the read and the write of one are
// never interleaved with another's.
TEST(TotalShots, ConcurrentWritersLoseNoShot) {
    TempHome home;
    ASSERT_EQ(WriteTotalShotsFile(home.File("Qor.tsh"), 1000), 0);
    constexpr int kConsoles = 4, kWrites = 40;
    std::vector<pid_t> children;
    for (int i = 0; i < kConsoles; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = ReadTotalShots();
            for (int k = 0; k < kWrites; ++k) {
                g_totalShots.fetch_add(1);
                failed |= WriteTotalShots();
            }
            ::_exit(failed);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::atomic<int32_t> file{0};
    ReadTotalShotsFile(home.File("Qor.tsh"), file);
    EXPECT_EQ(file.load(), 1000 + kConsoles * kWrites);
}
