#include "archive/ArchiveResultView.h"

#include "targets/ExerciseStatisticWindow.h"
#include "targets/TargetWnd.h"

namespace qorw {

namespace {
constexpr int kMargin = 8;
}

CArchiveResultView::CArchiveResultView(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("archiveResult"));
    // The grey of the console's workspace, so the two windows look as they do during a series.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(palette);

    statistics_ = new CExerciseStatisticWindow(0, this);
    statistics_->setWindowTitle(QStringLiteral("Результаты стрельбы"));
    statistics_->setAccessibleName(QStringLiteral("Результаты стрельбы"));
    statistics_->SetDisplayMode(StatisticMode::Review);
}

CArchiveResultView::~CArchiveResultView() = default;

void CArchiveResultView::Show(const ArchivedResult& shown, int maxTargetSide) {
    shown_ = shown;
    // The target type is fixed when a target window is made: each result gets a window of its own.
    delete target_;
    target_ = new CTargetWnd(0, shown_.exercise, this);
    target_->setAccessibleName(target_->windowTitle());
    const int side = std::max(100, maxTargetSide);
    LayOut(side);
    target_->ClearSeries();
    for (int i = 0; i < shown_.storedShots && i < CTargetWnd::kShotSlots; ++i)
        target_->AddShot(shown_.result.shotList[i].x, shown_.result.shotList[i].y, 0);
    target_->RedrawAll(false);

    statistics_->SetLinkStatus(0, 0, 0, shown_.exercise);
    statistics_->ShowFigures(shown_.result, 0);

    setWindowTitle(QStringLiteral("Мишень из архива: %1   %2")
                       .arg(QString::fromStdString(shown_.result.shooterName),
                            QString::fromStdString(shown_.result.startText)));
    target_->show();
    statistics_->show();
    show();
    raise();
    activateWindow();
}

void CArchiveResultView::LayOut(int targetSide) {
    target_->setGeometry(kMargin, kMargin, targetSide, targetSide + CTargetWnd::kCaptionHeight);
    // The figures beside the target at the statistics window's own proportions.
    const int statWidth = std::max(260, targetSide * 2 / 3);
    const int statHeight = int(statWidth / statistics_->Aspect()) + CExerciseStatisticWindow::kCaptionHeight;
    statistics_->setGeometry(target_->geometry().right() + 1 + kMargin, kMargin, statWidth, statHeight);
    const QRect all = target_->geometry().united(statistics_->geometry());
    resize(all.right() + 1 + kMargin, all.bottom() + 1 + kMargin);
}

}  // namespace qorw
