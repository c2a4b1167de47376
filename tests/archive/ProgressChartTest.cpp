// A shooter's progress: the stored series of one name in date order with the chosen figure's
// mean from the traces beside them, drawn where its values put it, saved as PNG and PDF.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include "ArchiveFixture.h"
#include "analysis/SyntheticTrace.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ProgressChart.h"
#include "archive/ShotTraceStore.h"
#include "support/PdfPages.h"
#include "support/TempHome.h"

namespace qorw {
namespace {

using test::TempHome;

// Petrov's three series stored out of date order (the second has traces: a circle of radius 5
// at 2 turns a second, 62.8 units a second), and one of another shooter.
void StoreSeries(const std::string& file) {
    struct Row {
        const char* name;
        const char* date;
        double sum;
        bool traces;
    };
    const Row rows[] = {{"Петров", "15.02.24   10:00:00", 90, true},
                        {"Петров", "01.02.24   09:30:00", 80, false},
                        {"Иванов", "02.02.24   09:30:00", 70, false},
                        {"Петров", "03.03.24   18:00:00", 85, false}};
    CSQLiteDatabase db(file);
    for (const Row& row : rows) {
        ShooterResult r = test::MakeResult(2, row.name);
        r.startText = row.date;
        r.totalScore = row.sum;
        if (row.traces)
            for (int k = 0; k < 2; ++k) r.shotTraces.push_back(test::SyntheticTrace(-2000, 500, 1, test::Circle(0, 0, 5, 2)));
        ASSERT_EQ(db.Insert(r, test::MakeExercise()), 0);
        ASSERT_EQ(StoreShotTraces(file, db.LastInsertedCode(), 1, r, kTargetSport), "");
    }
}

TEST(ShooterProgress, StoredDatesOnADayScale) {
    const struct {
        const char* text;
        double day;
    } cases[] = {{"01.01.70   00:00:00", 0},
                 {"02.01.70   12:00:00", 1.5},
                 {"01.02.24   00:00:00", 19754},
                 {"31.12.99   06:00:00", 10956.25},
                 {"31.02.24   00:00:00", NAN},
                 {"", NAN}};
    for (const auto& c : cases) {
        const double got = DayOfStoredDate(c.text);
        if (std::isnan(c.day))
            EXPECT_TRUE(std::isnan(got)) << c.text;
        else
            EXPECT_NEAR(got, c.day, 1e-9) << c.text;
    }
}

TEST(ShooterProgress, OneShootersSeriesOldestFirstWithTheFigureWhereTracesAre) {
    TempHome home;
    const std::string file = home.File("Qorw.db");
    StoreSeries(file);
    CSQLiteDatabase db(file);
    std::vector<ProgressPoint> points;
    std::string error;
    ASSERT_TRUE(LoadShooterProgress(db, file, "Петров", 0, points, error)) << error;
    ASSERT_EQ(points.size(), 3u);
    const double sums[] = {80, 90, 85};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(points[i].sum, sums[i]) << i;
    EXPECT_LT(points[0].day, points[1].day);
    EXPECT_TRUE(std::isnan(points[0].figure) && std::isnan(points[2].figure)) << "no traces stored";
    EXPECT_NEAR(points[1].figure, 2 * M_PI * 5 * 2, 0.1);
}

// A name picks its own rows only; a row stored without a name (empty, or NULL as another
// program may leave it) is charted with the other nameless rows, never with every shooter's.
TEST(ShooterProgress, ANameSelectsItsRowsAndNoNameOnlyTheNameless) {
    TempHome home;
    const std::string file = home.File("Qorw.db");
    StoreSeries(file);
    {
        CSQLiteDatabase db(file);
        for (const auto& [date, sum] : {std::pair{"10.01.24   08:00:00", 60.0}, std::pair{"20.01.24   08:00:00", 50.0}}) {
            ShooterResult r = test::MakeResult(2, "");
            r.startText = date;
            r.totalScore = sum;
            ASSERT_EQ(db.Insert(r, test::MakeExercise()), 0);
        }
        ASSERT_TRUE(test::RawExec(file, "UPDATE Shooters SET Name1 = NULL WHERE Code = " +
                                            std::to_string(db.LastInsertedCode()) + ";"));
    }
    const struct {
        const char* name;
        std::vector<double> sums;
    } cases[] = {{"Петров", {80, 90, 85}}, {"Иванов", {70}}, {"", {60, 50}}, {"Сидоров", {}}};
    CSQLiteDatabase db(file);
    for (const auto& c : cases) {
        std::vector<ProgressPoint> points;
        std::string error;
        ASSERT_TRUE(LoadShooterProgress(db, file, c.name, 0, points, error)) << c.name << ": " << error;
        std::vector<double> sums;
        for (const ProgressPoint& p : points) sums.push_back(p.sum);
        EXPECT_EQ(sums, c.sums) << '"' << c.name << '"';
    }
}

TEST(ProgressChart, PointsWhereTheirValuesAreAndSavedFiles) {
    TempHome home;
    const std::string file = home.File("Qorw.db");
    StoreSeries(file);
    std::vector<QString> asked;
    CDialogProgress dialog(file, "Петров", [&](QWidget*, bool pdf) {
        asked.push_back(QString::fromStdString(home.File(pdf ? "chart.pdf" : "chart.png")));
        return std::optional(asked.back());
    });
    ASSERT_EQ(dialog.chart->Points().size(), 3u);
    EXPECT_EQ(dialog.figure->count(), int(ProgressFigures().size()));
    EXPECT_EQ(dialog.figure->accessibleName(), QStringLiteral("Показатель:"));

    QImage image(600, 400, QImage::Format_RGB32);
    {
        QPainter p(&image);
        dialog.chart->Render(p, image.rect());
    }
    // Each sum is a dot; the highest sum sits highest. The figure plot has its one dot only.
    const QPointF low = dialog.chart->PointPixel(image.rect(), 0, 0), high = dialog.chart->PointPixel(image.rect(), 0, 1);
    EXPECT_LT(high.y(), low.y());
    for (size_t i = 0; i < 3; ++i) {
        const QColor c = image.pixelColor(dialog.chart->PointPixel(image.rect(), 0, i).toPoint());
        EXPECT_GT(c.blue(), 150) << i;
        EXPECT_LT(c.red(), 100) << i;
    }
    const QColor traced = image.pixelColor(dialog.chart->PointPixel(image.rect(), 1, 1).toPoint());
    EXPECT_GT(traced.red(), 150);
    EXPECT_LT(traced.blue(), 100);

    dialog.savePng->click();
    dialog.savePdf->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(QImage(asked[0]).size(), QSize(1200, 800));
    const std::vector<test::PdfPage> pages = test::ReadPdfPages(asked[1].toStdString());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].Text().find("Сумма"), std::string::npos) << pages[0].Text();
}

}  // namespace
}  // namespace qorw
