/*
 * Checks the scanners that read one value after a key, following C scanf conversions, and the
 * dispatch that passes a line only to the rule whose key matches it.
 */
#include <gtest/gtest.h>

#include "config/KeyValueFile.h"

using namespace qorw;

// The scanners skip the key and the next token. 0x and a leading 0 switch the base, and junk after
// the digits is ignored. A missing or malformed number returns false. A text value keeps
// everything after one dropped blank.
TEST(KeyValueFile, ScansLikeTheCFormats) {
    int32_t i = -1;
    uint32_t u = 9;
    double d = 0;
    std::string t = "old";
    EXPECT_TRUE(ScanInt("K = 0x10", i));
    EXPECT_EQ(i, 16);
    EXPECT_TRUE(ScanInt("K = 010", i)) << "%i reads octal";
    EXPECT_EQ(i, 8);
    EXPECT_FALSE(ScanInt("K =", i));
    EXPECT_TRUE(ScanUnsigned("K x 42abc", u));
    EXPECT_EQ(u, 42u);
    EXPECT_TRUE(ScanDouble("K = 0.5", d));
    EXPECT_DOUBLE_EQ(d, 0.5);
    EXPECT_FALSE(ScanDouble("K = ,5", d));
    EXPECT_TRUE(ScanText("K = a  b ", t));
    EXPECT_EQ(t, "a  b ");
    EXPECT_TRUE(ScanText("K =\tx", t));
    EXPECT_EQ(t, "\tx") << "only a blank is dropped";
    EXPECT_EQ(FirstWord("  key\t= v"), "key");
    EXPECT_EQ(FirstWord("   "), "");
}

TEST(KeyValueFile, OnlyTableKeysReachTheirRules) {
    std::vector<std::string> seen;
    const std::vector<KeyRule> rules = {{"A", [&](const std::string& l) { seen.push_back(l); }},
                                        {"B", nullptr}};
    // Keys match whole words and case, so a and AA are skipped. A bare key still reaches its rule,
    // and a null rule is passed over.
    for (const char* line : {"A = 1", "a = 2", "AA = 3", "B = 4", "", "A"}) ApplyKeyValueLine(line, rules);
    EXPECT_EQ(seen, (std::vector<std::string>{"A = 1", "A"}));
}
