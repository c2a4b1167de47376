#include <gtest/gtest.h>

#include "config/TextFile.h"

using namespace qorw;

TEST(TextFile, Utf8StaysAndAnythingElseIsWindows1251) {
    EXPECT_EQ(DecodeText("Пять стрелков"), "Пять стрелков");
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFКлюч"), "Ключ") << "byte-order mark dropped";
    EXPECT_EQ(DecodeText("\xCF\xFF\xF2\xFC \xF1\xF2\xF0\xE5\xEB\xEA\xEE\xE2"), "Пять стрелков");
    EXPECT_EQ(DecodeText("\xA8\xB8 \xB9"), "Ёё №");
    for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xD0", "a\xE2\x82"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x8E\xAF"));
}

TEST(TextFile, LinesSplitOnLfWithCrDroppedAndALimit) {
    EXPECT_EQ(SplitLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(SplitLines("a\rb\n"), (std::vector<std::string>{"a\rb"})) << "a lone CR is text";
    EXPECT_EQ(SplitLines("1\n2\n3\n", 2), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(SplitLines("").empty());
}
