/*
 * Tests how the target type list is built from the built-in faces and the .bmp files in the
 * temporary home's Targets folder, and the header check that decides which pictures are listed. A
 * helper builds a minimal 24-bit BMP (a 14-byte file header and a 40-byte info header, then grey
 * rows), so single header bytes can be damaged for the refusal cases.
 */
#include <gtest/gtest.h>

#include "config/ProgramFolder.h"
#include "support/TempHome.h"
#include "targets/BmpCheck.h"
#include "targets/TargetType.h"

using namespace qorw;
using qorw::test::TempHome;

namespace {

// A w x h 24-bit bitmap, all one grey.
std::string Bmp(int w, int h) {
    // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16; width
    // 400 gives exactly 1200.
    const int row = (w * 3 + 3) / 4 * 4;
    const int size = 54 + row * h;
    std::string b(size_t(size), '\x80');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(size));
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    // Planes (16 bits at offset 26) is 1 and bits per pixel (at 28) is 24, packed into one 32-bit
    // write.
    put32(26, 1 | 24 << 16);
    put32(30, 0);
    // Compression, image size, resolutions and palette counts are all zero.
    for (size_t at = 34; at < 54; at += 4) put32(at, 0);
    return b;
}

}  // namespace

TEST(TargetTypeList, BuiltInFacesThenEveryLoadablePicture) {
    TempHome home;
    home.Write("Targets/Олень.bmp", Bmp(400, 400));
    home.Write("Targets/Круг.BMP", Bmp(400, 400));      // extension in any case
    home.Write("Targets/Z.bmp", Bmp(4, 4));             // five characters: a one-letter type
    home.Write("Targets/.bmp", Bmp(4, 4));              // four characters: skipped
    // Only 2000 of the 54 + 400 × 1200 bytes are kept, so the header claims rows the file lacks.
    home.Write("Targets/Обрезок.bmp", Bmp(400, 400).substr(0, 2000));  // rows missing
    home.Write("Targets/Текст.bmp", "not a picture at all");
    home.Write("Targets/Заметки.txt", "no");
    BuildTargetTypeList();
    // Pictures follow the built-in names without their extension. Here they come as Z, Круг,
    // Олень; the damaged, text and .txt files are missing.
    const std::vector<std::string> want = {"eTargetUnused", "Мишень № 4Ф (грудная фигура)", "Мишень № 4С (спортивная)",
                                           "Мишень № 8 (крупный масштаб)", "Мишень № 8", "Z", "Круг", "Олень"};
    EXPECT_EQ(g_targetTypes, want);
    EXPECT_EQ(TargetTypeName(6), "Круг");
    // Index 8 is one past the end; it and -1 both give an empty name.
    EXPECT_EQ(TargetTypeName(8), "");
    EXPECT_EQ(TargetTypeName(-1), "");
    EXPECT_EQ(PictureTargetPath(6), home.File("Targets/Круг.BMP")) << "found whatever the case of its extension";
    EXPECT_EQ(PictureTargetPath(kTargetSport), "");
    EXPECT_EQ(PictureTargetPath(8), "");
}

TEST(TargetTypeList, NoTargetsFolderLeavesTheBuiltInFaces) {
    TempHome home;
    BuildTargetTypeList();
    EXPECT_EQ(g_targetTypes, BuiltInTargetNames());
}

TEST(IsLoadableBmp, RefusesDamagedHeaders) {
    TempHome home;
    std::string wrongPlanes = Bmp(8, 8);
    // Byte 26 is the low byte of the planes field.
    wrongPlanes[26] = 2;
    std::string oddDepth = Bmp(8, 8);
    // Byte 28 is the low byte of the bit depth.
    oddDepth[28] = 7;
    std::string zeroWidth = Bmp(8, 8);
    // Width 8 lives only in byte 18, so zeroing it gives width 0.
    zeroWidth[18] = 0;
    std::string topDown = Bmp(8, 8);
    for (int i = 22; i < 26; ++i) topDown[size_t(i)] = char(0xff);  // height -1: one row, top down
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"good", Bmp(8, 8), true},          {"top-down", topDown, true},
        {"planes", wrongPlanes, false},     {"depth", oddDepth, false},
        {"width", zeroWidth, false},        {"short", Bmp(8, 8).substr(0, 100), false},
        {"header only", Bmp(8, 8).substr(0, 20), false}, {"empty", "", false},
    };
    for (const auto& c : cases) {
        home.Write(c.name, c.bytes);
        EXPECT_EQ(IsLoadableBmp(home.File(c.name)), c.ok) << c.name;
    }
    EXPECT_FALSE(IsLoadableBmp(home.File("missing.bmp")));
}
