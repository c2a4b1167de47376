/*
 * Tests a CGridWidget built by the fixture with four rows and three columns, where a custom
 * compare sorts the second column as numbers and counts how often it is called. The tests cover
 * editing cells from the keyboard, sorting by header clicks with the selected row following its
 * data, column widths kept as shares of the client width, the accessible table interface, and
 * printing to PDF. The printing test also checks failure under a file-size limit and refusal to
 * print over the archive file. Each test starts from a window the constructor has shown and
 * activated.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QHeaderView>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "support/FileSizeLimit.h"
#include "support/PdfPages.h"
#include "support/TempHome.h"
#include "ui/GridWidget.h"

using namespace qorw;

namespace {

// Three columns: a name, a number that sorts as a number, a remark.
struct GridFixture : ::testing::Test {
    GridFixture() {
        grid.Model().SetHeaders({"Имя", "Число", "Заметка"});
        grid.Model().SetCompare([this](int column, const std::string& a, const std::string& b) {
            ++compared;
            // Returns −1, 0 or 1 like a three-way compare: for "9" against "10", (9 > 10) − (9 <
            // 10) = 0 − 1 = −1, so 9 sorts before 10, unlike text order.
            if (column == 1) return (std::stod(a) > std::stod(b)) - (std::stod(a) < std::stod(b));
            return a.compare(b);
        });
        // The first share goes to the row-number header and the list to the three columns, as the
        // width test checks.
        grid.SetColumnFractions(0.05, {0.5, 0.2, 0.2});
        // The two identical "Акимов", "9" rows differ only in their remark, which shows whether
        // sorting keeps equal rows in order.
        grid.SetRows({{"Орлов", "10", "а"}, {"Акимов", "9", "б"}, {"Белов", "100", "в"}, {"Акимов", "9", "г"}});
        grid.resize(600, 300);
        grid.show();
        grid.activateWindow();
        // Key clicks below only reach the grid once its window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid));
    }
    std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        for (int r = 0; r < grid.Model().rowCount(); ++r) out.push_back(grid.Model().Cell(r, c));
        return out;
    }
    QPoint HeaderPoint(int column) {
        QHeaderView* h = grid.horizontalHeader();
        // Centre of the section in header-viewport coordinates, which the mouse clicks on the
        // header's viewport expect.
        return QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    }
    CGridWidget grid;
    int compared = 0;
};

}  // namespace

TEST_F(GridFixture, RowsAreNumberedUnderOneHeaderRowAndEditedInPlace) {
    EXPECT_EQ(grid.Model().headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 1);
    EXPECT_EQ(grid.Model().headerData(3, Qt::Vertical, Qt::DisplayRole).toInt(), 4);
    EXPECT_EQ(grid.Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Заметка");
    EXPECT_TRUE(grid.verticalHeader()->isVisible());

    // F2 opens the cell's editor; typing into a cell replaces its text.
    grid.setFocus();
    grid.setCurrentIndex(grid.Model().index(1, 2));
    QTest::keyClick(&grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != &grid && grid.isAncestorOf(editor)) << "an editor in the cell";
    // End puts the cursor after the existing text, so "!" is appended: "б" becomes "б!".
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "!");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits the editor's text on its next pass
    EXPECT_EQ(grid.Model().Cell(1, 2), "б!");

    grid.setCurrentIndex(grid.Model().index(0, 0));
    // A key carrying printable text starts editing at once, and the letter replaces "Орлов". The
    // editor then holds focus, which is why Return goes to it.
    QTest::sendKeyEvent(QTest::Click, &grid, Qt::Key(0x0416), QStringLiteral("Ж"), Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.Model().Cell(0, 0), "Ж");

    grid.Model().SetEditable(false);
    EXPECT_FALSE(grid.Model().flags(grid.Model().index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(GridFixture, HeaderClicksSortThroughTheGivenOrderAndTheSelectedRowFollows) {
    // "Белов" has 100, the largest number, so ascending order moves it from row 2 to the last row.
    grid.SelectRow(2);  // "Белов"
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, HeaderPoint(1));
    EXPECT_GT(compared, 0) << "the grid's own order, not Qt's text order";
    // Text order would have given "10", "100", "9", "9".
    EXPECT_EQ(Column(1), std::vector<std::string>({"9", "9", "10", "100"}));
    // "б" before "г" shows the two "Акимов" rows kept their original order, row 1 before row 3.
    EXPECT_EQ(Column(2), std::vector<std::string>({"б", "г", "а", "в"})) << "equal rows keep their order";
    EXPECT_EQ(grid.Model().Cell(grid.CurrentRow(), 0), "Белов");
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid.selectionModel()->selectedRows()[0].row(), grid.CurrentRow());
    EXPECT_EQ(grid.Model().headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 1) << "numbers stay in place";

    // A second click on the same column reverses the order.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, HeaderPoint(1));
    EXPECT_EQ(Column(1), std::vector<std::string>({"100", "10", "9", "9"}));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, HeaderPoint(0));
    EXPECT_EQ(Column(0), std::vector<std::string>({"Акимов", "Акимов", "Белов", "Орлов"}));

    // Replacing the rows clears the sort indicator.
    grid.SetRows({{"Я", "1", ""}});
    EXPECT_FALSE(grid.horizontalHeader()->isSortIndicatorShown()) << "new rows stand in their own order";
}

TEST_F(GridFixture, ColumnWidthsStaySharesOfTheClientWidth) {
    for (int width : {900, 500}) {
        grid.resize(width, 300);
        QApplication::processEvents();
        // The client is the row header plus the viewport, so the frame and any scroll bar are left
        // out.
        const double client = grid.verticalHeader()->width() + grid.viewport()->width();
        EXPECT_LE(client, width);
        // The 1-pixel tolerance allows for rounding to whole pixels.
        EXPECT_NEAR(grid.verticalHeader()->width(), 0.05 * client, 1.0);
        const double shares[] = {0.5, 0.2, 0.2};
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(grid.columnWidth(c), shares[c] * client, 1.0) << width << " column " << c;
    }
    // Enough rows for a scroll bar: the shares follow the narrower client.
    std::vector<CGridModel::Row> many(200, CGridModel::Row{"x", "1", "y"});
    grid.SetRows(many);
    // The scroll bar appears only after layout, so the test polls for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.verticalScrollBar()->isVisible(); }));
    // Lets the grid recompute the column shares for the client width left beside the scroll bar.
    QApplication::processEvents();
    const double client = grid.verticalHeader()->width() + grid.viewport()->width();
    EXPECT_NEAR(grid.columnWidth(0), 0.5 * client, 1.0);
}

TEST_F(GridFixture, AssistiveTechnologyReadsRowsAndCells) {
    grid.setAccessibleName("Таблица");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "Таблица");
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_TRUE(cells);
    // The header row is not counted among the rows.
    EXPECT_EQ(cells->rowCount(), 4);
    EXPECT_EQ(cells->columnCount(), 3);
    QAccessibleInterface* cell = cells->cellAt(2, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "Белов");
    EXPECT_EQ(cells->columnDescription(1), "Число");

    grid.SelectRow(1);
    const QList<int> selected = cells->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0], 1);
}

TEST_F(GridFixture, PrintsAcrossPagesWithHeadersAndPageFooters) {
    std::vector<CGridModel::Row> rows;
    // 150 rows are too many for one A4 page, so the print needs at least two.
    for (int i = 1; i <= 150; ++i) rows.push_back({"Стрелок " + std::to_string(i), std::to_string(i), "ветер"});
    grid.SetRows(rows);
    test::TempHome home;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFileName(QString::fromStdString(home.File("grid.pdf")));
    ASSERT_TRUE(grid.Print(printer));

    std::vector<std::string> pages;
    for (const test::PdfPage& page : test::ReadPdfPages(home.File("grid.pdf"))) pages.push_back(page.Text());
    ASSERT_GE(pages.size(), 2u);
    const int n = int(pages.size());
    for (int p = 1; p <= n; ++p) {
        const std::string& text = pages[size_t(p - 1)];
        EXPECT_NE(text.find("Page " + std::to_string(p) + " of " + std::to_string(n)), std::string::npos) << text;
        EXPECT_NE(text.find("Заметка"), std::string::npos) << "the header row on page " << p;
    }
    // The trailing space keeps this from matching "Стрелок 10" and the like.
    EXPECT_NE(pages.front().find("Стрелок 1 "), std::string::npos);
    EXPECT_NE(pages.back().find("Стрелок 150"), std::string::npos);
    int printed = 0;
    for (const std::string& text : pages)
        for (size_t at = 0; (at = text.find("Стрелок ", at)) != std::string::npos; ++at) ++printed;
    EXPECT_EQ(printed, 150) << "every row once";
    test::PdfPageToPng(home.File("grid.pdf"), test::TestOutputDir() + "/grid-page-1");

    // On a full disk the print fails and the pages printed before stay whole.
    const std::string earlier = home.Read("grid.pdf");
    {
        // The size limit applies only inside this block.
        test::FileSizeLimit fullDisk(4096);
        EXPECT_FALSE(grid.Print(printer));
    }
    EXPECT_EQ(home.Read("grid.pdf"), earlier);
    // A single folder entry shows the failed print left no partial or temporary file behind.
    EXPECT_EQ(test::FolderEntries(home.Path()), std::vector<std::string>{"grid.pdf"});

    // The print dialog's "print to file" never takes the place of the archive, by any name.
    home.Write("Qorw.db", "archive");
    // Both spellings name the same archive file, and Print must refuse each of them.
    for (const char* name : {"Qorw.db", "./Qorw.db"}) {
        printer.setOutputFileName(QString::fromStdString(home.File(name)));
        EXPECT_FALSE(grid.Print(printer)) << name;
    }
    EXPECT_EQ(home.Read("Qorw.db"), "archive");
}
