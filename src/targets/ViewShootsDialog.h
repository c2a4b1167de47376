#pragma once
// "Просмотр выстрелов": the shot review of one target position of a loaded exercise, over its
// live target and statistics windows. Closing it gives the windows back the picture and the
// display mode of the series.
#include <QDialog>

#include "engine/ShooterResult.h"
#include "targets/StatisticView.h"

class QPushButton;

namespace qorw {

class CExerciseStatisticWindow;
class CShotReviewPanel;
class CTargetWnd;

class CDialogViewShoots : public QDialog {
    Q_OBJECT
public:
    // second: the second shooter's result, or null with one shooter per target.
    CDialogViewShoots(int targetIndex, CTargetWnd* target, CExerciseStatisticWindow* statistics,
                      const ShooterResult& first, const ShooterResult* second, QWidget* parent = nullptr);

    CShotReviewPanel* panel = nullptr;
    QPushButton* exit = nullptr;

    void done(int result) override;

private:
    CTargetWnd* target_;
    CExerciseStatisticWindow* statistics_;
    StatisticMode mode_ = StatisticMode::Normal;
    ShooterResult first_;
    ShooterResult second_;
    bool twoShooters_;
};

}  // namespace qorw
