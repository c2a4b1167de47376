#pragma once
// Stepping through the shots of one target position: the selected shot is drawn in red on a
// target view, and a statistics view shows the figures as they stood at that shot, including
// where a miss went. The panel holds the text line, the two shooter buttons and the two
// stepping buttons; it changes nothing but what the views show. The review dialog wraps it
// for the live windows of an exercise; the archive browser embeds it beside the windows of a
// stored result.
#include <QWidget>

#include "engine/ShooterResult.h"
#include "targets/TargetType.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace qorw {

class CDialogShotAnalysis;
class StatisticView;
class TargetView;

class CShotReviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit CShotReviewPanel(QWidget* parent = nullptr);

    // Starts a review of the shooters at position targetIndex (0..4): the target view holds
    // their shots (shooter 0 and 1 of that view), the statistics view is put into its review
    // mode. `second` is the second shooter's result, or null when the exercise has one shooter
    // per target. Shooter 1 and the first shot are selected. The views must outlive the panel
    // or the next Start.
    void Start(int targetIndex, TargetView* target, StatisticView* statistics, const ShooterResult& first,
               const ShooterResult* second);

    // "Просмотр выстрелов мишени номер %i".
    QString Title() const;
    int ShotIndex() const { return shotIndex_; }
    int Shooter() const { return shooter_; }

    QLabel* text = nullptr;
    QRadioButton* shooter1 = nullptr;
    QRadioButton* shooter2 = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    // "Анализ выстрела": the selected shot's trace and hold figures; enabled when it has a trace.
    QPushButton* analysis = nullptr;

    // The face the traces are analysed on (the sport target unless told).
    void SetTargetType(TargetType type) { type_ = type; }
    // How many shots of the reviewed result hold a position (a stored row keeps only the first
    // ones of a long series); -1, the default, for all. Kept across Start, as the statistics
    // window keeps its own.
    void SetShotsHeld(int held) { shotsHeld_ = held; }
    int ShotsHeld() const { return shotsHeld_; }
    // Opens the analysis of the selected shot (a window over the review, deleted on closing).
    CDialogShotAnalysis* OpenAnalysis();

signals:
    // After every refresh of the views.
    void Refreshed();

private:
    void Refresh();
    void Previous();
    void Next();
    // Disables a stepping button that has nowhere left to go.
    void StepsDone(QPushButton* done, QPushButton* other);
    void ShooterChosen();
    void RepaintNow();
    int Shots() const;

    int targetIndex_ = 0;
    TargetView* target_ = nullptr;
    StatisticView* statistics_ = nullptr;
    ShooterResult results_[2];
    bool twoShooters_ = false;
    int shooter_ = 0;
    int shotIndex_ = 0;
    TargetType type_ = kTargetSport;
    int shotsHeld_ = -1;
};

}  // namespace qorw
