#pragma once
// The window with the running figures of the shooter (or the two shooters) at one target
// position: shot number, times, scores, the row of results, where a miss went, and the
// trainer's signal level and link state. The shooter thread draws into the off-screen image,
// the level bars excepted: they are drawn at the frame clock's tick. The window only copies it.
#include <QImage>

#include "platform/Event.h"
#include "targets/OffscreenImage.h"
#include "targets/StatisticPainter.h"
#include "targets/StatisticView.h"
#include "targets/WorkspaceWindow.h"

namespace qorw {

class CExerciseStatisticWindow : public WorkspaceWindow, public StatisticView {
    Q_OBJECT
public:
    // Title "Стрелок N<position>".
    explicit CExerciseStatisticWindow(int targetIndex, QWidget* parent = nullptr);
    ~CExerciseStatisticWindow() override;

    void SetLinkStatus(int targetIndex, int linkStatus, int firstTargetState,
                       const ExerciseDescription& exercise) override;
    void SetDisplayMode(StatisticMode mode) override;
    // Of the shots fired, how many have a score to show (an archive row keeps the first ones of
    // a long series); -1, the default: all of them.
    void SetShotsHeld(int held);
    void ShowFigures(const ShooterResult& result, int shotNumber) override;
    void ShowTwoShooters(const ShooterResult& first, const ShooterResult& second) override;

    StatisticMode DisplayMode() const;
    int RowHeight() const;
    double Aspect() const;
    QString LinkText() const;
    SignalScale Scale() const;
    // The first shooter's figures as last given (ShowFigures or ShowTwoShooters).
    ShooterResult Figures() const;
    // The texts the picture shows, row by row (also the window's accessible description).
    QString ShownTexts() const;
    // Set while no drawing is under way.
    const ManualResetEvent& DrawingFinished() const { return drawingFinished_; }
    // The picture as the screen shows it (level bars that wait for the tick drawn first).
    QImage Snapshot();

protected:
    void PaintClient(QPainter& painter) override;
    QRect DrawOwed() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // With the image's lock held. Show draws what changed since the last drawing (nothing, the
    // clock, or everything; the level bars at the tick) and asks for the repaint of that;
    // DrawLocked draws everything.
    void Show();
    void DrawLocked();
    // The clock alone; false when its new text does not fit over the old one.
    bool DrawClockLocked(const StatisticLayout& layout);
    // The level bars given since the last tick, drawn now; returns the image area they took.
    QRect DrawOwedBarsLocked();
    void PostShownTexts();
    StatisticLayout Layout() const;
    void KeepAspect();
    void Rebuild();

    OffscreenImage image_;
    ManualResetEvent drawingFinished_{true};
    // Everything below is guarded by image_.Lock().
    StatisticMode mode_ = StatisticMode::Normal;
    StatisticTexts texts_;
    StatisticFonts fonts_;
    ExerciseDescription exercise_;
    SignalScale scale_;
    int linkStatus_ = 0;
    int shotsHeld_ = -1;
    double aspect_ = 1.3;
    int rowHeight_ = 1;
    ShooterResult first_;
    ShooterResult second_;
    int shotNumber_ = 0;
    bool twoShooters_ = false;
    // What the picture shows now; drawn_ is false while it must be drawn whole.
    bool drawn_ = false;
    ShooterResult drawnFirst_;
    ShooterResult drawnSecond_;
    int drawnShotNumber_ = 0;
    bool drawnTwoShooters_ = false;
    QString drawnClock_;
    double drawnClockValue_ = 0;  // the number drawnClock_ shows
    int drawnLevels_[2] = {0, 0};  // drawn, or owed to the next tick while barsOwed_
    bool barsOwed_ = false;
    QRect clockCell_;  // where the clock stands since the last whole drawing; empty: not known yet
    std::vector<ShownText> drawnTexts_;  // of the last whole drawing, its clock kept current
    QString shownTexts_;
};

}  // namespace qorw
