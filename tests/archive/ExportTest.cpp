/*
 * Exports the archive with ExportArchive to an .xls workbook, reads it back with ReadXls, and
 * checks every cell. ExpectedRows gets the grid's rows from ListArchive, and ExpectFramedTable
 * checks each sheet cell by cell. A sheet has a bold header from ArchiveHeaders, then the data
 * rows, then a closing row of single blanks, each cell framed as ExpectedBorders gives. The tests
 * cover order and content, splitting over sheets, an unwritable path, a long archive, a damaged
 * archive and keys past 32 bits.
 */
#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "XlsReadBack.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ArchiveExport.h"
#include "archive/ArchiveGrid.h"
#include "archive/ArchiveList.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::MakeExercise;
using qorw::test::MakeResult;
using qorw::test::ReadCell;
using qorw::test::ReadSheet;
using qorw::test::TempHome;

namespace {

// Left, right, top, bottom of the table's frame: 5 thick, 2 medium, 1 thin, 7 hair.
std::vector<int> ExpectedBorders(int row, int column, int lastDataRow) {
    // Column 0 is the left edge and column 20 the right edge of the 21 columns. For example, row 3
    // column 20 with lastDataRow 3 gives {0, 5, 0, 1}.
    const int part = column == 0 ? 0 : column == 20 ? 2 : 1;
    if (row == 0) {
        const std::vector<int> header[3] = {{5, 2, 5, 2}, {0, 2, 5, 2}, {2, 5, 5, 2}};
        return header[part];
    }
    if (row <= lastDataRow) {
        const std::vector<int> data[3] = {{5, 7, 0, 1}, {0, 7, 0, 1}, {0, 5, 0, 1}};
        return data[part];
    }
    // The closing row has only a thick top, which closes the frame under the last data row.
    return {0, 0, 5, 0};
}

// The data rows as the grid shows them, with three blanks for an empty comment.
std::vector<ArchiveCells> ExpectedRows(CSQLiteDatabase& db) {
    db.SetFilter({});
    // A limit of 1 << 30 leaves the listing uncapped, unlike the default of 2001 rows.
    std::vector<ArchiveCells> rows = ListArchive(db, 1 << 30);
    for (ArchiveCells& cells : rows)
        if (cells[20].empty()) cells[20] = "   ";
    return rows;
}

// Every cell of the sheet: present, Times New Roman 10 pt, bold only in the header, its frame,
// default alignment and colours, the texts of its archive row; the closing row of single blanks.
void ExpectFramedTable(const ReadSheet& sheet, const std::vector<ArchiveCells>& data) {
    const int dataRows = int(data.size());
    // Sheet rows are the header, the data rows and the closing row.
    ASSERT_EQ(sheet.rows, dataRows + 2);
    ASSERT_EQ(sheet.columns, 21);
    for (int r = 0; r < sheet.rows; ++r) {
        for (int c = 0; c < 21; ++c) {
            SCOPED_TRACE(testing::Message() << sheet.name << " row " << r << " column " << c);
            const auto it = sheet.cells.find({r, c});
            ASSERT_NE(it, sheet.cells.end());
            const ReadCell& cell = it->second;
            EXPECT_EQ(cell.font, "Times New Roman");
            // Height is in twentieths of a point, so 200 is 10 pt; weight 700 is bold and 400
            // normal.
            EXPECT_EQ(cell.height, 200);
            EXPECT_EQ(cell.weight, r == 0 ? 700 : 400);
            EXPECT_EQ(std::vector<int>({cell.left, cell.right, cell.top, cell.bottom}), ExpectedBorders(r, c, dataRows));
            EXPECT_EQ(cell.hAlign, 0);
            EXPECT_EQ(cell.vAlign, 2);
            EXPECT_EQ(cell.fontColour, 0x7FFF);
            EXPECT_EQ(cell.pattern, 0);
            const std::string expected = r == 0                ? ArchiveHeaders()[size_t(c)]
                                         : r == sheet.rows - 1 ? " "
                                                               : data[size_t(r - 1)][size_t(c)];
            EXPECT_EQ(cell.text, expected);
        }
    }
}

}  // namespace

TEST(Export, WholeArchiveNewestFirstInAFramedTable) {
    TempHome home;
    CSQLiteDatabase db(ArchivePath());
    ASSERT_EQ(db.Insert(MakeResult(3, "O'Нил Ш.", "\"Альфа\"", "", 4), MakeExercise()), 0);
    ASSERT_EQ(db.Insert(MakeResult(30, "Петров П.П.", "2 взвод", "ветер 'сильный'", 5), MakeExercise()), 0);
    // The planted row gets code 3, the highest, so it lands on sheet row 1.
    ASSERT_TRUE(test::RawExec(ArchivePath(),
                              "INSERT INTO Shooters (Name1, Group1, Comment, Execise, Shoots, Mark, DateTime) VALUES "
                              "(CAST(X'D1E8E4EEF0EEE2' AS TEXT), '', '', '1 1 0 0 0.0 0.0 0.0', '0', '3', '');"));
    const std::vector<ArchiveCells> rows = ExpectedRows(db);
    db.SetFilter(BuildSearchFilter({.name = "никто"}));  // a search does not narrow the export

    // The search filter set just before this call is ignored: all 3 rows are exported.
    const ExportOutcome out = ExportArchive(db, ExportPath());
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.rows, 3);
    const test::ReadWorkbook book = test::ReadXls(home.File("Qor.xls"));
    ASSERT_TRUE(book.ok) << book.error;
    ASSERT_EQ(book.sheets.size(), 1u);
    ExpectFramedTable(book.sheets[0], rows);
    const ReadSheet& s = book.sheets[0];
    const auto text = [&](int r, int c) { return s.cells.at({r, c}).text; };
    EXPECT_EQ(text(1, 1), "Сидоров") << "Windows-1251 row exported as Russian";
    EXPECT_EQ(text(1, 0), "3");
    EXPECT_EQ(text(2, 1), "Петров П.П.");
    EXPECT_EQ(text(2, 20), "ветер 'сильный'");
    EXPECT_EQ(text(2, 17), "30");
    EXPECT_EQ(text(3, 1), "O'Нил Ш.");
    EXPECT_EQ(text(3, 2), "\"Альфа\"");
    EXPECT_EQ(text(3, 3), "05.09.24   14:07:33");
    EXPECT_EQ(text(3, 4), "4");
    // The three shots score 10, 9.5 and 9, so one of them is a ten.
    EXPECT_EQ(text(3, 5), "1") << "one ten";
    // The elapsed time of 61.25 is written with one decimal.
    EXPECT_EQ(text(3, 18), "61.2");
    EXPECT_EQ(text(3, 19), "88.5");
    EXPECT_EQ(text(3, 20), "   ") << "an empty comment is three blanks";

    // Export again over the file; the empty archive is a header and a closing row.
    TempHome empty;
    // An archive opened under the second TempHome holds no rows, so its export is only the header
    // and the closing row.
    CSQLiteDatabase none(ArchivePath());
    const ExportOutcome nothing = ExportArchive(none, ExportPath());
    ASSERT_TRUE(nothing.ok) << nothing.error;
    EXPECT_EQ(nothing.rows, 0);
    const test::ReadWorkbook emptyBook = test::ReadXls(empty.File("Qor.xls"));
    ASSERT_TRUE(emptyBook.ok) << emptyBook.error;
    ExpectFramedTable(emptyBook.sheets.at(0), {});
}

TEST(Export, LongArchiveGoesOnInFurtherFramedSheets) {
    TempHome home;
    CSQLiteDatabase db(ArchivePath());
    for (int i = 1; i <= 7; ++i) ASSERT_EQ(db.Insert(MakeResult(1, "С" + std::to_string(i)), MakeExercise()), 0);
    // Five rows a sheet leaves 3 for data beside the header and closing row, so 7 rows split 3, 3,
    // 1.
    const ExportOutcome out = ExportArchive(db, ExportPath(), 5);  // 3 data rows a sheet
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.rows, 7);
    const test::ReadWorkbook book = test::ReadXls(ExportPath());
    ASSERT_TRUE(book.ok) << book.error;
    ASSERT_EQ(book.sheets.size(), 3u);
    const int rows[] = {3, 3, 1};
    const std::vector<ArchiveCells> all = ExpectedRows(db);
    std::vector<std::string> names;
    // first advances by each sheet's data rows, so it indexes where that sheet's slice starts in
    // all.
    for (size_t i = 0, first = 0; i < 3; first += size_t(rows[i]), ++i) {
        EXPECT_EQ(book.sheets[i].name, "Лист" + std::to_string(i + 1));
        ExpectFramedTable(book.sheets[i], std::vector<ArchiveCells>(all.begin() + long(first), all.begin() + long(first) + rows[i]));
        for (int r = 1; r <= rows[i]; ++r) names.push_back(book.sheets[i].cells.at({r, 1}).text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"С7", "С6", "С5", "С4", "С3", "С2", "С1"}));
}

TEST(Export, UnwritableFileIsReported) {
    TempHome home;
    CSQLiteDatabase db(ArchivePath());
    // The folder does not exist, so the workbook cannot be written.
    const ExportOutcome out = ExportArchive(db, home.File("missing/Qor.xls"));
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.empty());
}

TEST(Export, ArchiveOf2500RowsExportsThemAll) {
    TempHome home;
    CSQLiteDatabase db(ArchivePath());
    ASSERT_EQ(db.BeginBatch(), 0);
    for (int i = 1; i <= 2500; ++i) ASSERT_EQ(db.Insert(MakeResult(5, "Стрелок " + std::to_string(i)), MakeExercise()), 0);
    ASSERT_EQ(db.EndBatch(), 0);
    const ExportOutcome out = ExportArchive(db, ExportPath());
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.rows, 2500);
    const test::ReadWorkbook book = test::ReadXls(ExportPath());
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_TRUE(book.extsstOk);
    // 2500 data rows plus the header and closing row make 2502; row 2500 holds the oldest shooter.
    ASSERT_EQ(book.sheets.at(0).rows, 2502);
    EXPECT_EQ(book.sheets[0].cells.at({2500, 1}).text, "Стрелок 1");
    EXPECT_EQ(book.sheets[0].cells.at({2501, 20}).text, " ");
}

// The earlier workbook is the last good copy of the archive: an archive that cannot be read whole
// is an error, and the workbook stays as it was.
TEST(Export, ADamagedArchiveIsAnErrorAndTheEarlierWorkbookStays) {
    TempHome home;
    {
        CSQLiteDatabase db(ArchivePath());
        ASSERT_EQ(db.BeginBatch(), 0);
        for (int i = 1; i <= 600; ++i) ASSERT_EQ(db.Insert(MakeResult(20, "С" + std::to_string(i)), MakeExercise()), 0);
        ASSERT_EQ(db.EndBatch(), 0);
        ASSERT_TRUE(ExportArchive(db, ExportPath()).ok);
    }
    const std::string earlier = home.Read("Qor.xls");
    test::DamagePageInTheMiddle(ArchivePath());
    CSQLiteDatabase db(ArchivePath());
    // archiveFailed marks a failure to read the archive, and the earlier workbook's bytes must be
    // unchanged.
    const ExportOutcome out = ExportArchive(db, ExportPath());
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.archiveFailed);
    EXPECT_FALSE(out.error.empty());
    EXPECT_EQ(home.Read("Qor.xls"), earlier);
}

// Keys the cursor could not step past once made the export run forever.
TEST(Export, KeysPast32BitsExportEachRowOnce) {
    TempHome home;
    { CSQLiteDatabase db(ArchivePath()); }
    ASSERT_TRUE(test::RawExec(ArchivePath(), "INSERT INTO Shooters (Code, Name1) VALUES (4294967297, 'А'), (5, 'Б'),"
                                             " (-3000000000, 'В');"));
    CSQLiteDatabase db(ArchivePath());
    const ExportOutcome out = ExportArchive(db, ExportPath());
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.rows, 3);
    const test::ReadWorkbook book = test::ReadXls(ExportPath());
    ASSERT_TRUE(book.ok) << book.error;
    ExpectFramedTable(book.sheets.at(0), ExpectedRows(db));
    EXPECT_EQ(book.sheets[0].cells.at({1, 0}).text, "4294967297");
    // Descending keys put -3000000000 in the last data row.
    EXPECT_EQ(book.sheets[0].cells.at({3, 0}).text, "-3000000000");
}
