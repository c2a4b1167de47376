#include "targets/ViewShootsDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "targets/ExerciseStatisticWindow.h"
#include "targets/ShotReviewPanel.h"
#include "targets/TargetWnd.h"
#include "ui/AccessibleNames.h"

namespace qorw {

CDialogViewShoots::CDialogViewShoots(int targetIndex, CTargetWnd* target, CExerciseStatisticWindow* statistics,
                                     const ShooterResult& first, const ShooterResult* second, QWidget* parent)
    : QDialog(parent), target_(target), statistics_(statistics), first_(first), twoShooters_(second != nullptr) {
    if (second) second_ = *second;
    if (statistics_) mode_ = statistics_->DisplayMode();
    panel = new CShotReviewPanel(this);
    exit = new QPushButton(QStringLiteral("Выход"), this);
    NameAfterText({exit});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(exit);
    layout->addLayout(row);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(panel, &CShotReviewPanel::Refreshed, this, [this] { setWindowTitle(panel->Title()); });
    setWindowTitle(QStringLiteral("Просмотр выстрелов"));
    if (target) panel->SetTargetType(target->Type());
    panel->Start(targetIndex, target, statistics, first, second);
}

void CDialogViewShoots::done(int result) {
    // The review only changed the display: the windows show the series as it ended again.
    if (statistics_) {
        statistics_->SetDisplayMode(mode_);
        if (twoShooters_) statistics_->ShowTwoShooters(first_, second_);
        else statistics_->ShowFigures(first_, 0);
    }
    if (target_) target_->RedrawAll(true);
    QDialog::done(result);
}

}  // namespace qorw
