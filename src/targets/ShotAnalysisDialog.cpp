/*
 * Shows the shot analysis dialog: a trace view with its legend and replay buttons on the left, and
 * the figures of one shot and of the whole series on the right. The constructor copies the result
 * and measures the series once, from the held positions and the traces. ShowShot then fills in the
 * view, the shot figures, the title and the button states for one index. The previous and next
 * buttons call ShowShot with the neighbouring index. HeldShot hides every position past shotsHeld_
 * by returning a record with no position.
 */
#include "targets/ShotAnalysisDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/MetricTexts.h"
#include "targets/ShotTraceView.h"
#include "targets/TracePainter.h"
#include "ui/AccessibleNames.h"

namespace qorw {

namespace {

QString LinesText(const FigureLines& lines) {
    QString text;
    for (const auto& [label, value] : lines) text += QString::fromStdString(label + ": " + value + "\n");
    // trimmed drops the newline left after the last line.
    return text.trimmed();
}

// The colours of the trace named in their own colour.
QString LegendHtml() {
    QString html;
    // One coloured square and name for each of the four trace parts, in the order listed.
    for (TracePart part : {TracePart::approach, TracePart::lastSecond, TracePart::lastMoment, TracePart::followThrough})
        html += QStringLiteral("<span style=\"color:%1\">&#9632; %2</span>&nbsp; ")
                    .arg(TraceColour(part).name(), QString::fromUtf8(TracePartName(part)));
    return html;
}

}  // namespace

bool HasShotTrace(const ShooterResult& result, int index) {
    // True when the trace found for the index is not empty.
    return !TraceOfShot(result.shotTraces, index).Empty();
}

CDialogShotAnalysis::CDialogShotAnalysis(const ShooterResult& result, TargetType type, int shotIndex, int shotsHeld,
                                         QWidget* parent)
    : QDialog(parent), result_(result), shotsHeld_(HeldShots(result, shotsHeld)), type_(type), face_(FaceRingsOf(type)) {
    view = new CShotTraceView(this);
    // Made in the order of the row they stand in: Tab goes along it.
    previous = new QPushButton(QStringLiteral("<< Предыдущий"), this);
    replay = new QPushButton(QStringLiteral("Воспроизвести"), this);
    replayHalf = new QPushButton(QStringLiteral("Воспроизвести 1/2"), this);
    next = new QPushButton(QStringLiteral("Следующий >>"), this);
    exit = new QPushButton(QStringLiteral("Выход"), this);
    NameAfterText({replay, replayHalf, previous, next, exit});
    // Not auto-default, so giving one of these buttons the focus does not make it the button that
    // Enter presses.
    for (QPushButton* b : {replay, replayHalf, previous, next}) b->setAutoDefault(false);
    auto* legend = new QLabel(LegendHtml(), this);
    legend->setTextFormat(Qt::RichText);
    shotFigures = new QLabel(this);
    seriesFigures = new QLabel(this);
    shotFigures->setAccessibleName(QStringLiteral("Показатели выстрела"));
    seriesFigures->setAccessibleName(QStringLiteral("Показатели серии"));
    for (QLabel* l : {shotFigures, seriesFigures}) l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(view, 1);
    left->addWidget(legend);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {previous, replay, replayHalf, next}) buttons->addWidget(b);
    left->addLayout(buttons);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(shotFigures);
    right->addSpacing(12);
    right->addWidget(new QLabel(QStringLiteral("Серия:"), this));
    right->addWidget(seriesFigures);
    right->addStretch();
    right->addWidget(exit, 0, Qt::AlignRight);
    layout->addLayout(right);

    // The group counts the held positions only; the hold figures of every traced shot count.
    std::vector<ShotRecord> held;
    // One record per shot up to Shots(); shots past shotsHeld_ enter as records without a
    // position.
    for (int i = 0; i < Shots(); ++i) held.push_back(HeldShot(i));
    const SeriesMetrics series = MeasureSeries(held.data(), Shots(), result_.shotTraces, face_);
    seriesFigures->setText(LinesText(SeriesFigureLines(series)));
    connect(replay, &QPushButton::clicked, this, [this] { view->Replay(1.0); });
    connect(replayHalf, &QPushButton::clicked, this, [this] { view->Replay(0.5); });
    connect(previous, &QPushButton::clicked, this, [this] { ShowShot(shotIndex_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { ShowShot(shotIndex_ + 1); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // The starting index is clamped to the shots there are. Example: index 25 with 10 shots shows
    // shot 10, and with no shots it shows index 0.
    ShowShot(std::clamp(shotIndex, 0, std::max(0, Shots() - 1)));
}

// Clamped to 0..kMaxShots, so the indexes derived from it stay within the shot list.
int CDialogShotAnalysis::Shots() const { return std::clamp(result_.shots, 0, kMaxShots); }

ShotRecord CDialogShotAnalysis::HeldShot(int index) const {
    if (index >= 0 && index < shotsHeld_) return result_.shotList[index];
    // No position on either axis and the no-position score, so the view draws no hole and the
    // group leaves it out.
    return {kNoPosition, kNoPosition, kScoreNoPosition, 0};
}

void CDialogShotAnalysis::ShowShot(int index) {
    // Out-of-range indexes are ignored. With zero shots, index 0 is still accepted, so the dialog
    // can show an empty shot 1.
    if (index < 0 || (index >= Shots() && Shots() > 0)) return;
    shotIndex_ = index;
    const ShotTrace& trace = TraceOfShot(result_.shotTraces, index);
    const ShotRecord shot = HeldShot(index);
    view->Show(type_, trace, shot);
    const ShotMetrics m = MeasureShot(trace, shot, face_);
    // A missing trace is reported ahead of a position that was not kept.
    const QString missing = trace.Empty()          ? QStringLiteral(": трассы нет")
                            : index >= shotsHeld_ ? QStringLiteral(": место попадания не сохранено")
                                                  : QString();
    shotFigures->setText(QString::asprintf("Выстрел %d", index + 1) + missing + QStringLiteral("\n") +
                         LinesText(ShotFigureLines(m)));
    setWindowTitle(QString::asprintf("Анализ выстрела N %d", index + 1));
    // Replay needs a trace to play.
    replay->setEnabled(!trace.Empty());
    replayHalf->setEnabled(!trace.Empty());
    previous->setEnabled(index > 0);
    // Next stays enabled while a later shot exists.
    next->setEnabled(index + 1 < Shots());
}

}  // namespace qorw
