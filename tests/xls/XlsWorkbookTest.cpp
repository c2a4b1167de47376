/*
 * Writes workbooks through `xls::Workbook` and checks them with `ReadXls`, an independent reader:
 * cell text, fonts, borders, the shared string table across record boundaries, and the cells
 * `SetText` refuses.
 */
#include <gtest/gtest.h>

#include "XlsReadBack.h"
#include "support/TempHome.h"
#include "xls/XlsWorkbook.h"

using namespace qorw;
using namespace qorw::xls;
using qorw::test::TempHome;

TEST(XlsWorkbook, CellsFontsAndBordersReadBackIndependently) {
    TempHome home;
    // The constructor's font is font 0; `AddFont` returns the index that a format's first member
    // refers to.
    Workbook book(Font{"Times New Roman", 200, 400});
    const int bold = book.AddFont({"Times New Roman", 240, 700});
    const int plain = book.AddFormat({0, {}});
    // The four line styles go left, right, top, bottom, and the reader reports them as 5, 2, 1 and
    // 7.
    const int framed = book.AddFormat({bold, {Line::Thick, Line::Medium, Line::Thin, Line::Hair}});
    Sheet& first = book.AddSheet("Лист1");
    // Quotes, an empty string, blanks only, a tab and a newline, and a character outside the basic
    // plane must all come back unchanged.
    const std::string texts[] = {"Иванов И.И.", "O'Brien \"Ёж\"", "", "  ", "таб\tи\nстрока", "🎯 мишень"};
    for (int c = 0; c < 6; ++c) ASSERT_TRUE(first.SetText(0, c, texts[c], framed));
    ASSERT_TRUE(first.SetText(3, 2, "10.5", plain));
    Sheet& second = book.AddSheet("Второй");
    // Row 65535 is the highest row accepted (65536 is refused below), so the reader counts 65536
    // rows.
    ASSERT_TRUE(second.SetText(65535, 3, "последняя", plain));
    std::string error;
    ASSERT_TRUE(book.Save(home.File("book.xls"), &error)) << error;

    const test::ReadWorkbook read = test::ReadXls(home.File("book.xls"));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.sheets.size(), 2u);
    EXPECT_TRUE(read.extsstOk);
    const test::ReadSheet& s = read.sheets[0];
    EXPECT_EQ(s.name, "Лист1");
    // The row and column counts are the last index plus one: rows 0 and 3 give 4, and columns 0 to
    // 5 give 6.
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.columns, 6);
    for (int c = 0; c < 6; ++c) {
        const test::ReadCell& cell = s.cells.at({0, c});
        EXPECT_EQ(cell.text, texts[c]);
        EXPECT_EQ(cell.font, "Times New Roman");
        EXPECT_EQ(cell.height, 240);
        EXPECT_EQ(cell.weight, 700);
        EXPECT_EQ(std::vector<int>({cell.left, cell.right, cell.top, cell.bottom}), std::vector<int>({5, 2, 1, 7}));
        EXPECT_EQ(cell.hAlign, 0) << "general";
        EXPECT_EQ(cell.vAlign, 2) << "bottom";
        EXPECT_EQ(cell.pattern, 0);
    }
    const test::ReadCell& number = s.cells.at({3, 2});
    EXPECT_EQ(number.text, "10.5") << "text stays text";
    // `plain` uses font 0, the workbook's 200/400 default.
    EXPECT_EQ(number.weight, 400);
    EXPECT_EQ(number.height, 200);
    EXPECT_EQ(std::vector<int>({number.left, number.right, number.top, number.bottom}), std::vector<int>(4, 0));
    EXPECT_EQ(read.sheets[1].name, "Второй");
    EXPECT_EQ(read.sheets[1].rows, 65536);
    EXPECT_EQ(read.sheets[1].cells.at({65535, 3}).text, "последняя");
}

// The string table spreads over CONTINUE records of at most 8224 bytes; strings that straddle
// one, and one longer than a record, must come back whole, and the index must find them.
TEST(XlsWorkbook, SharedStringsSurviveRecordBoundaries) {
    TempHome home;
    Workbook book;
    const int f = book.AddFormat({0, {}});
    Sheet& sheet = book.AddSheet("Строки");
    std::vector<std::string> expected;
    // Lengths vary with r % 37, so string ends fall at shifting offsets in the records. Every
    // tenth row is replaced by one shared text. Row 1234 is not a multiple of ten, so it keeps its
    // 20000-character string, longer than a record.
    for (int r = 0; r < 3000; ++r) {
        std::string t = "строка " + std::to_string(r) + std::string(size_t(r % 37), 'x');
        if (r == 1234) t = std::string(20000, 'z') + "конец";
        if (r % 10 == 0) t = "повтор";  // shared by many cells
        expected.push_back(t);
        ASSERT_TRUE(sheet.SetText(r, 0, t, f));
    }
    // `SetText` accepts 40000 characters, and the reader then sees them cut to 32767.
    ASSERT_TRUE(sheet.SetText(3000, 0, std::string(40000, 'w'), f));
    ASSERT_TRUE(book.Save(home.File("strings.xls")));

    const test::ReadWorkbook read = test::ReadXls(home.File("strings.xls"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(read.extsstOk);
    const test::ReadSheet& s = read.sheets.at(0);
    for (int r = 0; r < 3000; ++r) ASSERT_EQ(s.cells.at({r, 0}).text, expected[size_t(r)]) << r;
    EXPECT_EQ(s.cells.at({3000, 0}).text, std::string(32767, 'w')) << "a cell holds at most 32767 characters";
}

TEST(XlsWorkbook, RefusesCellsItCannotPlace) {
    Workbook book;
    const int f = book.AddFormat({0, {}});
    // Only font 0 exists, so format indexes 4 and 9 are refused with -1.
    EXPECT_EQ(book.AddFormat({4, {}}), -1) << "there is no font 4";
    EXPECT_EQ(book.AddFormat({9, {}}), -1);
    Sheet& sheet = book.AddSheet("Лист1");
    ASSERT_TRUE(sheet.SetText(2, 3, "a", f));
    // Cells must follow the last one placed, (2, 3), in row-then-column order. So the same cell,
    // an earlier column in that row, and an earlier row are refused. Row 65536, column 256, a
    // negative row and the unknown format `f + 1` are refused even at (3, 0).
    struct Case { int row, column, format; } cases[] = {
        {2, 3, f}, {2, 1, f}, {1, 9, f},     // not after the last cell
        {65536, 0, f}, {3, 256, f}, {-1, 0, f}, {3, 0, f + 1},
    };
    for (const Case& c : cases) EXPECT_FALSE(sheet.SetText(c.row, c.column, "x", c.format)) << c.row << "," << c.column;
    // Refused calls leave the last cell at (2, 3), so (2, 4) is still accepted.
    EXPECT_TRUE(sheet.SetText(2, 4, "b", f));
    EXPECT_EQ(sheet.Rows(), 3);
}
