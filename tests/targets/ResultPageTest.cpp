/*
 * Tests DrawResultPage and DrawAnalysisPage by drawing on PDFs of exact pixel sizes at 600 dpi and
 * on images, then reading words and positions back with ReadPdfPages or counting dark pixels.
 * FourShots supplies one fixed result, PrintPdfWith sets up the PDF writer, and PageFixture gives
 * each test a fresh program folder and the target type list. The returned layout values (unit u,
 * margin, line, value column, shot circle and face scale) are compared with where words land in
 * PDF points and where ink lands in image pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "WindowProbe.h"
#include "support/PdfPages.h"
#include "support/TempHome.h"
#include "targets/AnalysisPage.h"
#include "targets/ResultPage.h"
#include "targets/TargetFace.h"
#include "targets/TargetType.h"

using namespace qorw;
using namespace qorw::test;

namespace {

// The type goes into position 0; a time of 0 stands for no time limit, which the page prints in
// its own way.
ExerciseDescription Exercise(int time, int shots = 10, int type = kTargetSport) {
    ExerciseDescription e;
    e.TargetTypes[0] = type;
    e.Time = time;
    e.NumShoots = shots;
    return e;
}

// Four of ten shots: two hits, one far off the sheet to the right, one just off it.
ShooterResult FourShots(int grade) {
    // Shots are stored as {x, y, score, last field}: the records at x 150 and 110 carry score -1,
    // which places them off the sheet.
    ShooterResult r;
    ResetShooterResult(r, 0);
    r.shooterName = "Иванов И.И.";
    r.groupName = "Взвод 1";
    r.comment = "Срыв спуска";
    r.startText = "05.09.24   10:15:30";
    r.grade = grade;
    const ShotRecord shots[] = {{30, 0, 8, 0}, {0, 0, 10, 0}, {150, 0, -1, 7}, {110, 0, -1, 7}};
    for (const ShotRecord& s : shots) r.shotList[r.shots++] = s;
    // 8 + 10 = 18, because the two shots off the sheet add nothing.
    r.totalScore = 18;
    r.firstShotTime = 1.25;
    // 12.34 s is printed rounded as "12.3 сек".
    r.elapsed = 12.34;
    return r;
}

// A page drawn by draw(painter, size) on a PDF of `pixels` at 600 dpi with no printer margins,
// as a printer of that printable area would get it.
template <class Draw>
auto PrintPdfWith(const std::string& path, QSize pixels, const Draw& draw) {
    // The page is set in inches as pixels / 600, so at 600 dpi the writer is exactly that many
    // pixels: 4800 x 6600 is an 8 x 11 inch page.
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QSizeF(pixels.width() / 600.0, pixels.height() / 600.0), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // Checks that no rounding changed the page from the size the layout is expected for.
    EXPECT_EQ(QSize(writer.width(), writer.height()), pixels);
    return draw(painter, QSize(writer.width(), writer.height()));
}

ResultPageLayout PrintPdf(const std::string& path, QSize pixels, const ExerciseDescription& e,
                          const ShooterResult& r) {
    // Returns the layout that DrawResultPage chose, so the tests can compare positions with it.
    return PrintPdfWith(path, pixels, [&](QPainter& p, QSize size) { return DrawResultPage(p, size, e, r); });
}

// PDF word positions are in points, 72 to the inch: 240 pixels at 600 dpi is 28.8 points.
double Points(double pixels) { return pixels / 600.0 * 72.0; }

struct PageFixture : ::testing::Test {
    TempHome home;
    void SetUp() override { BuildTargetTypeList(); }
};

}  // namespace

TEST_F(PageFixture, PortraitAndLandscapeShareTheUnitAndTheFonts) {
    // The same page in portrait and in landscape must give u 24, a margin of 10u = 240, a text
    // height of 4u = 96 and a line of 115.
    const QSize sizes[] = {{4800, 6600}, {6600, 4800}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(size.width());
        const std::string pdf = TestOutputDir() + (size.width() < size.height() ? "result-portrait" : "result-landscape");
        const ResultPageLayout l = PrintPdf(pdf + ".pdf", size, Exercise(90), FourShots(5));
        EXPECT_EQ(l.u, 24);
        EXPECT_EQ(l.margin, 240);
        EXPECT_EQ(l.textHeight, 96);
        EXPECT_EQ(l.line, 115);
        PdfPageToPng(pdf + ".pdf", pdf);

        const std::vector<PdfPage> pages = ReadPdfPages(pdf + ".pdf");
        ASSERT_EQ(pages.size(), 1u);
        const PdfPage& page = pages[0];
        const PdfWord* label = page.Find("Стрелок:");
        ASSERT_NE(label, nullptr);
        // The label starts at the margin on both axes; the vertical tolerance is wider to allow
        // for the text's top bearing.
        EXPECT_NEAR(label->xMin, Points(240), 1.5);
        EXPECT_NEAR(label->yMin, Points(240), 2.5);
        EXPECT_NEAR(label->Height(), Points(96), 1.5) << "label font of cell height 4u";
        const PdfWord* name = page.Find("Иванов");
        ASSERT_NE(name, nullptr);
        EXPECT_NEAR(name->xMin, Points(l.valueX), 1.5);
        EXPECT_NEAR(name->Height(), Points(96), 1.5);
        // The right edge of "стрельбы:" is converted from points back to pixels (×600/72), so the
        // value column lies right of the longest label.
        EXPECT_GT(l.valueX, Points(0) + page.Find("стрельбы:")->xMax / 72 * 600) << "values stand right of the labels";

        // Each row at d + k L: the exercise's time, the figures, the grade.
        const auto lineAt = [&](double k) {
            std::string text;
            // Gathers the PDF line k line heights below the label's top and joins its words with
            // spaces; half values fall on rows placed between whole lines.
            for (const PdfWord& w : page.Line(label->yMin + Points(k * 115))) text += (text.empty() ? "" : " ") + w.text;
            return text;
        };
        EXPECT_EQ(lineAt(4.5), "Мишень (1): Мишень № 4С (спортивная)");
        EXPECT_EQ(lineAt(5.5), "Количество выстрелов: 10");
        EXPECT_EQ(lineAt(6.5), "Время стрельбы: 90 сек");
        EXPECT_EQ(lineAt(9), "Выстрелов: 4");
        EXPECT_EQ(lineAt(10), "Первый выстрел: 1.25 сек");
        EXPECT_EQ(lineAt(11), "Время стрельбы: 12.3 сек");
        EXPECT_EQ(lineAt(12), "Сумма: 18");
        EXPECT_EQ(lineAt(18.5), "Срыв спуска");
        EXPECT_EQ(lineAt(20.5), "Оценка: 5");
        EXPECT_NE(page.Find("Qorw:"), nullptr) << "the footer line";
    }
}

TEST_F(PageFixture, NoTimeLimitAndNoGradePrintTheirOwnWay) {
    const std::string pdf = TestOutputDir() + "result-no-limit.pdf";
    // Time 0 means no limit and grade 0 means no grade.
    PrintPdf(pdf, {4800, 6600}, Exercise(0), FourShots(0));
    const std::vector<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const PdfWord* limit = pages[0].Find("ограничено");
    ASSERT_NE(limit, nullptr);
    EXPECT_NE(pages[0].Find("не"), nullptr);
    const PdfWord* grade = pages[0].Find("Оценка:");
    ASSERT_NE(grade, nullptr);
    // Grade 0 prints the label alone, with no number after it.
    EXPECT_EQ(pages[0].Line(grade->yMin).size(), 1u) << "nothing follows the grade label for grade 0";
}

TEST_F(PageFixture, TenCirclesFourScoresAndMissesCountedButNotHoled) {
    const std::string pdf = TestOutputDir() + "result-shot-row.pdf";
    const ResultPageLayout l = PrintPdf(pdf, {4800, 6600}, Exercise(0), FourShots(0));
    const std::vector<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The shot row starts 14.5 lines below the margin and is one shot circle high; the words
    // strictly inside it are the scores written in the circles.
    const double rowTop = Points(240 + 14.5 * 115), rowBottom = rowTop + Points(l.shotCircle);
    std::vector<std::string> scores;
    std::vector<PdfWord> row;
    for (const PdfWord& w : pages[0].words)
        if (w.yMin > rowTop && w.yMax < rowBottom) row.push_back(w);
    std::sort(row.begin(), row.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    for (const PdfWord& w : row) scores.push_back(w.text);
    // Scores follow the shot order from left to right, and each shot off the sheet is written
    // "пр".
    EXPECT_EQ(scores, (std::vector<std::string>{"8", "10", "пр", "пр"}));

    // The same page on an image, a quarter of the size (u = 6), to look at the drawing.
    QImage image(1200, 1650, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const ResultPageLayout q = DrawResultPage(painter, image.size(), Exercise(0), FourShots(0));
    painter.end();
    image.save(QString::fromStdString(TestOutputDir() + "result-page-image.png"));
    // A quarter of the page size gives a quarter of the unit: 24 / 4 = 6.
    ASSERT_EQ(q.u, 6);
    const int b = q.shotCircle;
    // The vertical middle of the circles in the row, on the same 14.5-line offset the PDF check
    // uses.
    const int y = int(q.margin + 14.5 * q.line + 6 + (b - 12) / 2);
    for (int i = 0; i < 12; ++i) {
        const int x = i * b + 60 + 6;  // the left edge of circle i
        // Only the first ten circles, one for each planned shot, get ink; circles 11 and 12 stay
        // blank.
        EXPECT_EQ(CountPixels(image, QRect(x, y - 2, 4, 5), IsDark) > 0, i < 10) << "circle " << i + 1;
    }
    // The face square and where its shots land: scale 4.32 from (168, 690).
    ASSERT_NEAR(q.faceScale, 4.32, 1e-9);
    // Maps target coordinates from -100..100 onto the face square: u = 30 gives 168 + 130 × 4.32 =
    // 729.6, truncated to 729.
    const auto pixel = [&](double u, double v) { return QPoint(int(168 + (u + 100) * 4.32), int(690 + (v + 100) * 4.32)); };
    EXPECT_TRUE(IsWhite(image.pixel(pixel(30, 0)))) << "a white hole in the dark disc";
    // 2.5 target units to the right, the sport shot radius, is 10 pixels, which falls back on the
    // dark disc.
    EXPECT_TRUE(IsDark(image.pixel(pixel(30, 0) + QPoint(int(2.5 * 4.32), 0))));
    // The 31-pixel square around the spot for x = 110 must stay blank, because shots off the sheet
    // are counted but not drawn.
    EXPECT_EQ(CountPixels(image, QRect(pixel(110, 0) - QPoint(15, 15), QSize(31, 31)), IsDark), 0)
        << "a shot off the sheet leaves no hole beside it";
}

TEST_F(PageFixture, PrintedChestFigureIsAnOutlineAndNoShotRowWithoutPlannedShots) {
    QImage image(1200, 1650, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ShooterResult r = FourShots(0);
    const ResultPageLayout l = DrawResultPage(painter, image.size(), Exercise(0, 0, kTargetChest), r);
    painter.end();
    image.save(QString::fromStdString(TestOutputDir() + "result-chest-figure.png"));
    EXPECT_EQ(l.shotCircle, 0);
    // The same face square as on the sport page: 864 = 200 × 4.32, starting at (168, 690).
    const QRect face(168, 690, 864, 864);
    const auto green = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 100; };
    EXPECT_EQ(CountPixels(image, face, green), 0) << "paper gets no green";
    EXPECT_GT(CountPixels(image, face, IsDark), 2000) << "rings and labels in black";
    // x 600 is the middle of the square (168 + 432), and the point checked lies 100 pixels above
    // its centre.
    EXPECT_TRUE(IsWhite(image.pixel(600, 690 + 432 - 100))) << "inside the rings stays white";
    const int rowY = int(l.margin + 14.5 * l.line + 6 + 10);
    // With 0 planned shots the shot circle is 0, and the strip where the row would stand holds no
    // ink.
    EXPECT_EQ(CountPixels(image, QRect(60, rowY - 10, 1080, 20), IsDark), 0) << "no circles";
}

// The analysis page prints the scores as the result page does, and its table takes a series of
// 30 whole; the pictures take what room is left below it.
TEST_F(PageFixture, AnalysisPageScoresMissesAsTheResultPageAndHoldsThirtyRows) {
    ShooterResult r = FourShots(0);
    while (r.shots < 30) r.shotList[r.shots++] = {0, 0, 10, 0};
    // Twenty-six hits of 10 are added after FourShots, which makes a series of 30.
    const std::string pdf = TestOutputDir() + "analysis-page.pdf";
    const int pictures = PrintPdfWith(pdf, {4800, 6600}, [&](QPainter& p, QSize size) {
        return DrawAnalysisPage(p, size, Exercise(0, 30), r);
    });
    // The returned count tells how many pictures fit in the room below the table.
    EXPECT_EQ(pictures, 18) << "three rows of six below the table";
    const std::vector<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The score column: a tenth of the width inside the margins, the second from the left.
    const PdfWord* scoreHead = pages[0].Find("Очки");
    ASSERT_NE(scoreHead, nullptr);
    // 4320 = 4800 − 2 × 240 is the width inside the margins, and a tenth of it is one column.
    const double margin = Points(240), cell = Points(4320 / 10);
    std::vector<PdfWord> column;
    for (const PdfWord& w : pages[0].words)
        if (w.yMin >= scoreHead->yMin && w.xMin > margin + cell && w.xMax < margin + 2 * cell) column.push_back(w);
    std::sort(column.begin(), column.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
    // The header plus 30 rows of scores.
    ASSERT_GE(column.size(), 31u);
    std::vector<std::string> head;
    for (size_t i = 0; i < 5; ++i) head.push_back(column[i].text);
    EXPECT_EQ(head, (std::vector<std::string>{"Очки", "8", "10", "пр", "пр"}));
    // The word at index 30 is the last row; that row's first word must be the shot number 30.
    const std::vector<PdfWord> last = pages[0].Line(column[30].yMin);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front().text, "30") << "the table's last row is the 30th shot";
}
