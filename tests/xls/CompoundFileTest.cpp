#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "XlsReadBack.h"
#include "config/TextFile.h"
#include "support/FileSizeLimit.h"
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
    {
        test::FileSizeLimit fullDisk(1024);  // the workbook's writes fail part way
        error.clear();
        EXPECT_FALSE(xls::WriteCompoundFile(home.File("keep.xls"), "Workbook", {bytes}, &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(home.Read("keep.xls"), "earlier");
    EXPECT_EQ(test::FolderEntries(home.Path()), (std::vector<std::string>{"keep.xls"})) << "no temporary left";

    EXPECT_FALSE(xls::WriteCompoundFile(home.File("short.xls"), "Workbook", {"tiny"}, &error))
        << "below the mini-stream limit";
}

// Two exports to one file at the same moment: each writes its own temporary file, so the file
// that stays is one of the two workbooks whole, never a mix of both.
TEST(CompoundFile, TwoWritersOfOneFileLeaveOneWholeWorkbook) {
    TempHome home;
    const std::string file = home.File("book.xls");
    const std::string a = Pattern(3000000), b(3000000, 'b');
    ASSERT_TRUE(WriteFileBytes(home.File("a.bin"), a));
    ASSERT_TRUE(WriteFileBytes(home.File("b.bin"), b));
    const std::string digestA = test::FileDigest(home.File("a.bin")), digestB = test::FileDigest(home.File("b.bin"));
    for (int round = 0; round < 10; ++round) {
        bool okA = false, okB = false;
        std::thread other([&] { okB = xls::WriteCompoundFile(file, "Workbook", {b}, nullptr); });
        okA = xls::WriteCompoundFile(file, "Workbook", {a}, nullptr);
        other.join();
        EXPECT_TRUE(okA && okB) << round;
        const std::string digest = test::ReadStreamDigest(file);
        EXPECT_TRUE(digest == digestA || digest == digestB) << round;
    }
    EXPECT_EQ(test::FolderEntries(home.Path()), (std::vector<std::string>{"a.bin", "b.bin", "book.xls"}));
}
