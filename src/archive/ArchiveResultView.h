#pragma once
// The archive browser's own window for one stored result: the target with every stored shot,
// the statistics window "Результаты стрельбы" in its review mode beside it, and the shot review
// panel below the figures to step through the shots. A window of its own over the browser, so
// the table stays at hand while one result is looked at.
#include <QWidget>

#include "archive/ArchivedResult.h"

class QFrame;

namespace qorw {

class CShotReviewPanel;
class CTargetWnd;
class CExerciseStatisticWindow;

class CArchiveResultView : public QWidget {
    Q_OBJECT
public:
    explicit CArchiveResultView(QWidget* owner);
    ~CArchiveResultView() override;

    // Shows the result on a target of its exercise's type, every stored shot at its position,
    // and starts the review at its first shot. The target's square is at most maxTargetSide.
    void Show(const ArchivedResult& shown, int maxTargetSide);

    CTargetWnd* Target() const { return target_; }
    CExerciseStatisticWindow* Statistics() const { return statistics_; }
    CShotReviewPanel* Review() const { return review_; }
    const ArchivedResult& Shown() const { return shown_; }

private:
    void LayOut(int maxTargetSide);

    ArchivedResult shown_;
    CTargetWnd* target_ = nullptr;
    CExerciseStatisticWindow* statistics_ = nullptr;
    QFrame* reviewFrame_ = nullptr;
    CShotReviewPanel* review_ = nullptr;
};

}  // namespace qorw
