#include "archive/ArchiveResultView.h"

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "targets/ExerciseStatisticWindow.h"
#include "targets/ShotReviewPanel.h"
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

    // The review steps through the shots below the figures, on a plain panel of its own.
    reviewFrame_ = new QFrame(this);
    reviewFrame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    reviewFrame_->setAutoFillBackground(true);
    reviewFrame_->setPalette(QApplication::palette());
    review_ = new CShotReviewPanel(reviewFrame_);
    auto* layout = new QVBoxLayout(reviewFrame_);
    layout->addWidget(review_);
}

CArchiveResultView::~CArchiveResultView() = default;

void CArchiveResultView::Show(const ArchivedResult& shown, int maxTargetSide) {
    shown_ = shown;
    // The target type is fixed when a target window is made: each result gets a window of its own.
    delete target_;
    target_ = new CTargetWnd(0, shown_.exercise, this);
    target_->setAccessibleName(target_->windowTitle());
    LayOut(maxTargetSide);
    target_->ClearSeries();
    for (int i = 0; i < shown_.storedShots && i < CTargetWnd::kShotSlots; ++i)
        target_->AddShot(shown_.result.shotList[i].x, shown_.result.shotList[i].y, 0);
    target_->RedrawAll(false);

    statistics_->SetLinkStatus(0, 0, 0, shown_.exercise);
    // The scores the row does not keep stay blank, as on the printed page.
    statistics_->SetShotsHeld(shown_.storedShots);
    // One shooter per stored result; the review starts at its first shot.
    review_->SetTargetType(shown_.exercise.TargetTypes[0]);
    review_->SetShotsHeld(shown_.storedShots);
    review_->Start(0, target_, statistics_, shown_.result, nullptr);

    setWindowTitle(QStringLiteral("Мишень из архива: %1   %2")
                       .arg(QString::fromStdString(shown_.result.shooterName),
                            QString::fromStdString(shown_.result.startText)));
    target_->show();
    statistics_->show();
    reviewFrame_->show();
    show();
    raise();
    activateWindow();
}

void CArchiveResultView::LayOut(int maxTargetSide) {
    // The whole window fits on the screen, and stands over the browser that opened it.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const auto statWidthFor = [](int side) { return std::max(260, side * 2 / 3); };
    int side = std::min(maxTargetSide, avail.height() - CTargetWnd::kCaptionHeight - 2 * kMargin);
    while (side > 100 && side + statWidthFor(side) + 3 * kMargin > avail.width()) side -= 10;
    side = std::max(100, side);

    target_->setGeometry(kMargin, kMargin, side, side + CTargetWnd::kCaptionHeight);
    // The figures beside the target at the statistics window's own proportions.
    const int statWidth = statWidthFor(side);
    const int statHeight = int(statWidth / statistics_->Aspect()) + CExerciseStatisticWindow::kCaptionHeight;
    statistics_->setGeometry(target_->geometry().right() + 1 + kMargin, kMargin, statWidth, statHeight);
    reviewFrame_->setGeometry(statistics_->x(), statistics_->geometry().bottom() + 1 + kMargin, statWidth,
                              reviewFrame_->sizeHint().height());
    const QRect all = target_->geometry().united(statistics_->geometry()).united(reviewFrame_->geometry());
    resize(all.right() + 1 + kMargin, all.bottom() + 1 + kMargin);

    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(parentWidget() ? parentWidget()->geometry().center() : avail.center());
    placed.moveLeft(std::clamp(placed.left(), avail.left(), std::max(avail.left(), avail.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - placed.height())));
    move(placed.topLeft());
}
}  // namespace qorw
