/*
 * Stores rows in the archive file with CSQLiteDatabase, then has qorw-cli print one row to a PDF
 * and reads the words back. The checks cover the page size, the names and comment on the page, and
 * the scores in the shot circles. Store must run after the TempHome is made, since the tests rely
 * on the rows taking Codes 1 and 2 in the order they are stored.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "archive/CSQLiteDatabase.h"
#include "support/PdfPages.h"
#include "support/TempHome.h"

using namespace qorw;
using namespace qorw::test;

namespace {

// A stored result of `fired` shots on the sport target: the row keeps all of them up to 25,
// else the first 20.
void Store(const std::string& name, int fired) {
    ShooterResult r;
    ResetShooterResult(r, 1);
    r.shots = fired;
    // Even shots sit at the centre and score 10, odd shots sit at x 150 and score -1, which the
    // page prints as "пр". For fired = 4 this gives the row "10 пр 10 пр".
    for (int i = 0; i < fired; ++i) r.shotList[i] = {i % 2 ? 150.0 : 0.0, 0, i % 2 ? -1.0 : 10.0, 0};
    // Counts the even-indexed shots: fired 4 gives 10 * 2 = 20, fired 30 gives 10 * 15 = 150.
    r.totalScore = 10.0 * ((fired + 1) / 2);
    r.elapsed = 42.5;
    r.firstShotTime = 1.5;
    r.shooterName = name;
    r.groupName = "Взвод 1";
    r.comment = "Ровно";
    r.startText = "05.09.24   14:07:33";
    r.grade = 4;
    ExerciseDescription e;
    e.TargetTypes[1] = 2;
    e.NumShoots = fired;
    CSQLiteDatabase db(ArchivePath());
    ASSERT_EQ(db.Insert(r, e), 0) << db.LastError();
}

// Both headings must be on the page, because the results of Find are used without a null check.
std::vector<std::string> Row(const PdfPage& page) {
    // The scores stand in the circles between the "Выстрелы:" and "Комментарий:" headings.
    const double top = page.Find("Выстрелы:")->yMax, bottom = page.Find("Комментарий:")->yMin;
    std::vector<PdfWord> words;
    for (const PdfWord& w : page.words)
        if (w.yMin > top && w.yMax < bottom) words.push_back(w);
    // Sorting by left edge puts the circles in shot order, since the page's word order is not
    // relied on.
    std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    std::vector<std::string> texts;
    for (const PdfWord& w : words) texts.push_back(w.text);
    return texts;
}

}  // namespace

TEST(CliArchivePrint, AStoredRowBecomesThePrintedPageOnA4) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    Store("Иванов И.И.", 4);
    Store("Петров П.П.", 30);

    const std::string pdf = TestOutputDir() + "cli-archive-print.pdf";
    CliResult r = RunCli("archive print 1 --pdf '" + pdf + "'" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // 595.3 by 841.9 points is 210 by 297 mm; a tolerance of one point absorbs rounding in the
    // PDF.
    EXPECT_NEAR(pages[0].width, 595.3, 1) << "A4 portrait";
    EXPECT_NEAR(pages[0].height, 841.9, 1);
    EXPECT_NE(pages[0].Find("Иванов"), nullptr);
    EXPECT_NE(pages[0].Find("Ровно"), nullptr);
    EXPECT_NE(pages[0].Find("(спортивная)"), nullptr);
    EXPECT_EQ(Row(pages[0]), (std::vector<std::string>{"10", "пр", "10", "пр"}));
    PdfPageToPng(pdf, TestOutputDir() + "cli-archive-print");

    // Of 30 shots the row keeps 20: the other ten circles stay empty, not "0".
    r = RunCli("archive print 2 --pdf '" + pdf + "'" + h);
    ASSERT_EQ(r.status, 0) << r.err;
    pages = ReadPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> row = Row(pages[0]);
    ASSERT_EQ(row.size(), 20u);
    // The twentieth kept shot has index 19, which is odd, so it is at x 150 and reads "пр".
    EXPECT_EQ(row.back(), "пр");
    // The shot count on the page stays at the 30 fired, even though only 20 circles are filled.
    EXPECT_EQ(pages[0].Line(pages[0].Find("Выстрелов:")->yMin).back().text, "30");
}

TEST(CliArchivePrint, RefusesMissingRowsAndBadWords) {
    TempHome home;
    const std::string h = " --home '" + home.Path() + "'";
    const CliResult missing = RunCli("archive print 7 --pdf '" + home.File("x.pdf") + "'" + h);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("записи 7 в архиве нет"), std::string::npos) << missing.err;
    // The PDF path is missing, the row number is missing, or the row is not a number: each is
    // refused with status 2 and a message.
    for (const char* bad : {"archive print 1", "archive print --pdf a.pdf", "archive print x --pdf a.pdf"}) {
        const CliResult r = RunCli(std::string(bad) + h);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_FALSE(r.err.empty()) << bad;
    }
    Store("Иванов И.И.", 1);
    // Status 1 for a PDF that cannot be written, and the message must name the path.
    const CliResult unwritable = RunCli("archive print 1 --pdf /nonexistent/dir/a.pdf" + h);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("/nonexistent/dir/a.pdf"), std::string::npos);
}
