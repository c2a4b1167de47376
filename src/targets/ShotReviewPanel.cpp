/*
 * Steps through the shots fired at one target, for one or two shooters. The chosen shot is
 * highlighted in red on the target view, and the statistics view is passed its 1-based number.
 * Start copies the results, resets the index and buttons and calls Refresh. Refresh is the one
 * place that redraws the views and sets the text and the analysis button. Previous, Next and
 * ShooterChosen change shooter_ or shotIndex_, call Refresh, then set the step buttons. target_
 * and statistics_ may be null; every use checks.
 */
#include "targets/ShotReviewPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "targets/ShotAnalysisDialog.h"
#include "targets/StatisticView.h"
#include "targets/TargetView.h"
#include "ui/AccessibleNames.h"

namespace qorw {

CShotReviewPanel::CShotReviewPanel(QWidget* parent) : QWidget(parent) {
    text = new QLabel(QStringLiteral("Красным цветом подсвечен выстрел N"), this);
    text->setObjectName(QStringLiteral("reviewText"));
    text->setAlignment(Qt::AlignCenter);
    shooter1 = new QRadioButton(QStringLiteral("Стрелок 1"), this);
    shooter2 = new QRadioButton(QStringLiteral("Стрелок 2"), this);
    previous = new QPushButton(QStringLiteral("<< Предыдущий"), this);
    next = new QPushButton(QStringLiteral("Следующий >>"), this);
    analysis = new QPushButton(QStringLiteral("Анализ выстрела"), this);
    NameAfterText({shooter1, shooter2, previous, next, analysis});
    previous->setAutoDefault(false);
    next->setAutoDefault(false);
    analysis->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    auto* shooters = new QHBoxLayout;
    shooters->addWidget(shooter1);
    shooters->addWidget(shooter2);
    shooters->addStretch();
    layout->addLayout(shooters);
    auto* steps = new QHBoxLayout;
    steps->addWidget(previous);
    steps->addWidget(next);
    layout->addLayout(steps);
    layout->addWidget(analysis);

    connect(shooter1, &QRadioButton::clicked, this, &CShotReviewPanel::ShooterChosen);
    connect(shooter2, &QRadioButton::clicked, this, &CShotReviewPanel::ShooterChosen);
    connect(previous, &QPushButton::clicked, this, &CShotReviewPanel::Previous);
    connect(next, &QPushButton::clicked, this, &CShotReviewPanel::Next);
    connect(analysis, &QPushButton::clicked, this, &CShotReviewPanel::OpenAnalysis);
    // Checking the first shooter makes Refresh choose shooter 0.
    shooter1->setChecked(true);
    previous->setEnabled(false);
    next->setEnabled(false);
}

void CShotReviewPanel::Start(int targetIndex, TargetView* target, StatisticView* statistics,
                             const ShooterResult& first, const ShooterResult* second) {
    targetIndex_ = targetIndex;
    target_ = target;
    statistics_ = statistics;
    results_[0] = first;
    twoShooters_ = second != nullptr;
    if (second) results_[1] = *second;
    else ResetShooterResult(results_[1], targetIndex);
    shotIndex_ = 0;
    shooter1->setChecked(true);
    previous->setEnabled(false);
    next->setEnabled(false);
    if (statistics_) statistics_->SetDisplayMode(StatisticMode::Review);
    Refresh();
}

QString CShotReviewPanel::Title() const {
    return QString::asprintf("Просмотр выстрелов мишени номер %i", targetIndex_ + 1);
}

int CShotReviewPanel::Shots() const { return std::clamp(results_[shooter_].shots, 0, kMaxShots); }

void CShotReviewPanel::Refresh() {
    shooter1->setVisible(twoShooters_);
    shooter2->setVisible(twoShooters_);
    // The second shooter is chosen only when there are two shooters and the first button is
    // unchecked.
    shooter_ = twoShooters_ && !shooter1->isChecked() ? 1 : 0;
    const ShooterResult& result = results_[shooter_];
    const int shots = Shots();
    // The other shooter's shots lose the red they may carry from before the switch.
    if (target_ && twoShooters_) target_->DrawShotsOf(1 - shooter_, -1);
    if (shots == 0) {
        text->setText(QStringLiteral("Выстрелов нет"));
        previous->setEnabled(false);
        next->setEnabled(false);
        if (target_) target_->DrawShotsOf(shooter_, -1);
        if (statistics_) statistics_->ShowFigures(result, 0);
    } else {
        text->setText(QString::asprintf("Красным цветом выделен выстрел N %u", unsigned(shotIndex_ + 1)));
        if (target_) target_->DrawShotsOf(shooter_, shotIndex_);
        // Example: with shotIndex_ 2, the statistics view gets 3.
        if (statistics_) statistics_->ShowFigures(result, shotIndex_ + 1);
        // With shots present, Refresh only ever enables next; the step handlers and ShooterChosen
        // set both buttons after it returns.
        if (shots > 1) next->setEnabled(true);
    }
    // Analysis needs a shot and a trace for it.
    analysis->setEnabled(shots > 0 && HasShotTrace(result, shotIndex_));
    RepaintNow();
    emit Refreshed();
}

CDialogShotAnalysis* CShotReviewPanel::OpenAnalysis() {
    // The panel is the parent, and the dialog is deleted when it closes. open() returns at once,
    // so the caller gets the live dialog.
    auto* dialog = new CDialogShotAnalysis(results_[shooter_], type_, shotIndex_, shotsHeld_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void CShotReviewPanel::Previous() {
    if (shotIndex_ > 0) {
        --shotIndex_;
        Refresh();
    }
    // After a step back, a later shot exists again whenever the index is in range.
    if (shotIndex_ < Shots()) next->setEnabled(true);
    if (shotIndex_ == 0) StepsDone(previous, next);
}

void CShotReviewPanel::Next() {
    // At the last shot the index stays put; only the buttons are updated.
    if (shotIndex_ < Shots() - 1) {
        ++shotIndex_;
        Refresh();
    }
    if (shotIndex_ > 0) previous->setEnabled(true);
    if (shotIndex_ >= Shots() - 1) StepsDone(next, previous);
}

void CShotReviewPanel::StepsDone(QPushButton* done, QPushButton* other) {
    // Disabled with the focus, the button would pass it on to "Выход", and the next Space would
    // close the review: the focus stays with the stepping buttons.
    if (done->hasFocus() && other->isEnabled()) other->setFocus(Qt::OtherFocusReason);
    // Disabled only after the focus has moved, so the focus never lands on the button that is
    // being switched off.
    done->setEnabled(false);
}

void CShotReviewPanel::ShooterChosen() {
    // The other shooter may have fewer shots: its last one is shown then, so that a shot is
    // always highlighted, and the buttons follow the index.
    shooter_ = twoShooters_ && !shooter1->isChecked() ? 1 : 0;
    const int shots = Shots();
    // Example: the first shooter is at index 6, and the second has 4 shots, so the index becomes
    // 3, the second shooter's last shot.
    if (shots > 0) shotIndex_ = std::min(shotIndex_, shots - 1);
    Refresh();
    previous->setEnabled(shots > 0 && shotIndex_ > 0);
    next->setEnabled(shots > 0 && shotIndex_ < shots - 1);
}

void CShotReviewPanel::RepaintNow() {
    // Both windows show the new shot at once, not at the next turn of the event loop.
    if (auto* w = dynamic_cast<QWidget*>(target_)) w->repaint();
    // A null pointer, or a view that is not a widget, gives null and is skipped.
    if (auto* w = dynamic_cast<QWidget*>(statistics_)) w->repaint();
}

}  // namespace qorw
