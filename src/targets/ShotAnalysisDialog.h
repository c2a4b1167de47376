#pragma once
// "Анализ выстрела": one shooter's shots with their aim traces, one at a time: the trace in its
// four colours, a replay at real speed and at half speed, the shot's hold figures and the
// series'. Opened from the shot review (live, and the archive's stored results).
#include <QDialog>

#include "analysis/ShotMetrics.h"
#include "engine/ShooterResult.h"

class QLabel;
class QPushButton;

namespace qorw {

class CShotTraceView;

class CDialogShotAnalysis : public QDialog {
    Q_OBJECT
public:
    // shotsHeld: how many of the shots the list holds the position of (an archive row keeps only
    // the first ones of a long series, though it keeps every trace); -1 for all of them. A shot
    // past them shows its trace and figures without a hole and is no part of the group.
    CDialogShotAnalysis(const ShooterResult& result, TargetType type, int shotIndex, int shotsHeld = -1,
                        QWidget* parent = nullptr);

    int ShotIndex() const { return shotIndex_; }

    CShotTraceView* view = nullptr;
    QPushButton* replay = nullptr;
    QPushButton* replayHalf = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    QPushButton* exit = nullptr;
    QLabel* shotFigures = nullptr;
    QLabel* seriesFigures = nullptr;

private:
    void ShowShot(int index);
    int Shots() const;
    // The shot at index as held: one whose position is not held has none.
    ShotRecord HeldShot(int index) const;

    ShooterResult result_;
    int shotsHeld_ = -1;
    TargetType type_;
    FaceRings face_;
    int shotIndex_ = 0;
};

// True when the shot at index of result has a trace to analyse.
bool HasShotTrace(const ShooterResult& result, int index);

}  // namespace qorw
