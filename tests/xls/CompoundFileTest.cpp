#include <gtest/gtest.h>
#include <sys/stat.h>

#include "XlsReadBack.h"
#include "config/TextFile.h"
#include "support/TempHome.h"
#include "xls/CompoundFile.h"

using namespace qorw;
using qorw::test::TempHome;

namespace {
std::string Pattern(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = char((i * 7 + i / 509) & 0xFF);
    return s;
}
}  // namespace

// Sizes around a sector's end, and streams whose allocation table no longer fits the header
// (past about 7 MB) and then needs more than one sector of its own index (past about 15 MB).
TEST(CompoundFile, StreamReadsBackWholeAtEverySize) {
    TempHome home;
    for (size_t size : {size_t(4096), size_t(4097), size_t(5119), size_t(7300000), size_t(16000000)}) {
        const std::string bytes = Pattern(size);
        const std::string raw = home.File("raw.bin"), file = home.File("book.xls");
        ASSERT_TRUE(WriteFileBytes(raw, bytes));
        // Split across chunks as the workbook hands them over.
        const std::vector<std::string_view> chunks{std::string_view(bytes).substr(0, 1000),
                                                   std::string_view(bytes).substr(1000)};
        std::string error;
        ASSERT_TRUE(xls::WriteCompoundFile(file, "Workbook", chunks, &error)) << error;
        EXPECT_EQ(test::ReadStreamDigest(file), test::FileDigest(raw)) << size;
        EXPECT_EQ(home.Read("book.xls").size() % 512, 0u);
    }
}

TEST(CompoundFile, FailedWriteKeepsTheEarlierFileAndSaysWhy) {
    TempHome home;
    const std::string bytes = Pattern(4096);
    std::string error;
    EXPECT_FALSE(xls::WriteCompoundFile(home.File("no/such/folder/a.xls"), "Workbook", {bytes}, &error));
    EXPECT_FALSE(error.empty());

    home.Write("keep.xls", "earlier");
    ASSERT_EQ(mkdir(home.File("keep.xls.part").c_str(), 0700), 0);  // the temporary cannot be created
    error.clear();
    EXPECT_FALSE(xls::WriteCompoundFile(home.File("keep.xls"), "Workbook", {bytes}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(home.Read("keep.xls"), "earlier");

    EXPECT_FALSE(xls::WriteCompoundFile(home.File("short.xls"), "Workbook", {"tiny"}, &error))
        << "below the mini-stream limit";
}
