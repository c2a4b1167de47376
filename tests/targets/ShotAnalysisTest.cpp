// The shot analysis: the trace drawn in its four colours where its samples lie, the replay on a
// hand-driven clock, and the review's way to it, found by accessible names.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "support/TempHome.h"
#include "targets/ShotAnalysisDialog.h"
#include "targets/ShotReviewPanel.h"
#include "targets/ShotTraceView.h"
#include "targets/TracePainter.h"

using namespace qorw;

namespace {

// One stretch of straight trace per part, each along its own line across the sheet.
struct Stretch {
    TracePart part;
    int32_t fromMs, toMs;
    double y;
};
const Stretch kStretches[] = {
    {TracePart::approach, -3000, -1500, -60},
    {TracePart::lastSecond, -900, -300, -20},
    {TracePart::lastMoment, -150, 0, 20},
    {TracePart::followThrough, 50, 200, 60},
};

ShotTrace FourStretches() {
    ShotTrace t;
    for (const Stretch& s : kStretches) {
        // A gap before each stretch: the stretches are not joined to each other.
        t.points.push_back({s.fromMs - 1, kTraceNoPosition, kTraceNoPosition});
        for (int32_t ms = s.fromMs; ms <= s.toMs; ms += 10)
            t.points.push_back({ms, float(-60 + 120.0 * (ms - s.fromMs) / (s.toMs - s.fromMs)), float(s.y)});
    }
    t.shotTimeMs = 5000;
    return t;
}

bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 50 && std::abs(a.green() - b.green()) < 50 && std::abs(a.blue() - b.blue()) < 50;
}

// Which parts show at the middle of their stretch in the view's picture.
std::vector<bool> PartsShown(CShotTraceView& view) {
    const QImage image = view.grab().toImage();
    std::vector<bool> shown;
    for (const Stretch& s : kStretches)
        shown.push_back(Near(image.pixelColor(view.Face().ToPixel(0, s.y)), TraceColour(s.part)));
    return shown;
}

TEST(ShotTraceView, EachPartInItsColourAndTheReplayFollowsItsClock) {
    test::TempHome home;
    qint64 now = 0;
    CShotTraceView view;
    view.SetClock([&] { return now; });
    view.resize(400, 400);
    view.Show(kTargetSport, FourStretches(), {0, 20, 8, 0});
    EXPECT_EQ(PartsShown(view), std::vector<bool>({true, true, true, true}));

    struct Step {
        qint64 at;
        double speed;
        std::vector<bool> shown;
    };
    // From the first sample at -3001: after 1.2 s of half speed 0.6 s of trace is drawn, short
    // of the approach's middle (-2250); at real speed 1.2 s, past it.
    const Step steps[] = {{1200, 0.5, {false, false, false, false}},
                          {1200, 1.0, {true, false, false, false}},
                          {3100, 1.0, {true, true, true, false}}};
    for (const Step& s : steps) {
        now = 0;
        view.Replay(s.speed);
        EXPECT_TRUE(view.Replaying());
        now = s.at;
        view.Tick();
        EXPECT_EQ(view.ShownUpTo(), -3001 + int32_t(s.at * s.speed));
        EXPECT_EQ(PartsShown(view), s.shown) << s.at << " ms at " << s.speed;
    }
    bool ended = false;
    QObject::connect(&view, &CShotTraceView::ReplayEnded, [&] { ended = true; });
    now = 10000;
    view.Tick();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(view.Replaying());
    EXPECT_EQ(PartsShown(view), std::vector<bool>({true, true, true, true}));
}

TEST(ShotAnalysis, TheReviewOpensItForAShotWithATraceOnly) {
    test::TempHome home;
    ShooterResult r;
    r.shots = 2;
    r.shotList[0] = {0, 20, 8, 0};
    r.shotList[1] = {5, 5, 10, 0};
    r.shotTraces.push_back(FourStretches());  // the second shot has none, as in an older row
    CShotReviewPanel panel;
    panel.SetTargetType(kTargetSport);
    panel.Start(0, nullptr, nullptr, r, nullptr);
    EXPECT_EQ(panel.analysis->accessibleName(), QStringLiteral("Анализ выстрела"));
    EXPECT_TRUE(panel.analysis->isEnabled());
    panel.next->click();
    EXPECT_FALSE(panel.analysis->isEnabled()) << "a shot without trace shows as before";
    panel.previous->click();

    CDialogShotAnalysis* dialog = panel.OpenAnalysis();
    ASSERT_TRUE(dialog);
    std::vector<QString> names;
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        names.push_back(b->accessibleName());
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << b->text().toStdString();
    }
    for (const char* caption : {"Воспроизвести", "Воспроизвести 1/2", "<< Предыдущий", "Следующий >>", "Выход"})
        EXPECT_NE(std::find(names.begin(), names.end(), QString::fromUtf8(caption)), names.end()) << caption;
    // Tab goes along the button row as it is shown, then to "Выход".
    std::vector<QPushButton*> tabOrder;
    for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain())
        if (auto* b = qobject_cast<QPushButton*>(w)) tabOrder.push_back(b);
    EXPECT_EQ(tabOrder, (std::vector<QPushButton*>{dialog->previous, dialog->replay, dialog->replayHalf, dialog->next, dialog->exit}));
    EXPECT_TRUE(dialog->replay->isEnabled());
    EXPECT_TRUE(dialog->shotFigures->text().contains(QStringLiteral("Выстрел 1")));
    EXPECT_TRUE(dialog->seriesFigures->text().contains(QStringLiteral("Средний радиус")));
    dialog->next->click();
    EXPECT_EQ(dialog->ShotIndex(), 1);
    EXPECT_FALSE(dialog->replay->isEnabled());
    EXPECT_FALSE(dialog->replayHalf->isEnabled());
    EXPECT_TRUE(dialog->shotFigures->text().contains(QStringLiteral("трассы нет")));
    dialog->close();
}

// An archive row keeps the positions of the first shots of a long series only, and every trace:
// a shot past them is ShotRecord{} there, which must not count as a hit in the centre.
TEST(ShotAnalysis, AShotWhosePositionIsNotHeldHasNoHoleAndNoPartInTheGroup) {
    test::TempHome home;
    ShooterResult r;
    r.shots = 3;
    r.shotList[0] = {20, 0, 8, 0};
    r.shotList[1] = {-20, 0, 8, 0};
    r.shotList[2] = {60, 60, 4, 0};  // not held: whatever the list has there is no position
    r.shotTraces.assign(3, FourStretches());
    CShotReviewPanel panel;
    panel.SetShotsHeld(2);
    panel.Start(0, nullptr, nullptr, r, nullptr);
    panel.next->click();
    panel.next->click();
    CDialogShotAnalysis* dialog = panel.OpenAnalysis();
    ASSERT_EQ(dialog->ShotIndex(), 2);
    const QString series = dialog->seriesFigures->text();
    EXPECT_TRUE(series.contains(QStringLiteral("Средний радиус: 20.0"))) << series.toStdString();
    EXPECT_TRUE(series.contains(QStringLiteral("Наибольшее рассеивание: 40.0"))) << series.toStdString();
    const QString shot = dialog->shotFigures->text();
    EXPECT_TRUE(shot.contains(QStringLiteral("не сохранено"))) << shot.toStdString();
    EXPECT_TRUE(shot.contains(QStringLiteral("Сдвиг при выстреле: —"))) << shot.toStdString();

    // The view shows the trace without a hole: as a view given no position, unlike one given
    // the list's entry.
    dialog->view->resize(400, 400);
    const auto picture = [](const ShotRecord& s) {
        CShotTraceView v;
        v.resize(400, 400);
        v.Show(kTargetSport, FourStretches(), s);
        return v.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage shown = dialog->view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, picture({kNoPosition, kNoPosition, kScoreNoPosition, 0}));
    EXPECT_NE(shown, picture(r.shotList[2]));
    dialog->close();
}

}  // namespace
