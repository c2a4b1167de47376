#pragma once
// The archive browser's own window for one stored result: the target with every stored shot
// and the statistics window "Результаты стрельбы" in its review mode, side by side. It lives
// beside the browser, so the table stays in view while one result is looked at.
#include <QWidget>

#include "archive/ArchivedResult.h"

namespace qorw {

class CTargetWnd;
class CExerciseStatisticWindow;

class CArchiveResultView : public QWidget {
    Q_OBJECT
public:
    explicit CArchiveResultView(QWidget* owner);
    ~CArchiveResultView() override;

    // Shows the result on a target of its exercise's type, every stored shot at its position,
    // and the result's figures at its last shot. The target's square is at most maxTargetSide.
    void Show(const ArchivedResult& shown, int maxTargetSide);

    CTargetWnd* Target() const { return target_; }
    CExerciseStatisticWindow* Statistics() const { return statistics_; }
    const ArchivedResult& Shown() const { return shown_; }

private:
    void LayOut(int maxTargetSide);

    ArchivedResult shown_;
    CTargetWnd* target_ = nullptr;
    CExerciseStatisticWindow* statistics_ = nullptr;
};

}  // namespace qorw
