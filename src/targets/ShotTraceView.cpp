/*
 * Shows one shot's aim trace over its target face and can replay it. Show stores the face type,
 * trace and shot and draws the whole trace. Replay sets the drawn end, upTo_, back to the first
 * sample and starts a 20 ms timer; Tick turns clock time, scaled by the speed, into trace time
 * until the last sample, then stops and emits ReplayEnded. paintEvent draws the face, the trace up
 * to upTo_ and the hole.
 */
#include "targets/ShotTraceView.h"

#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "targets/TracePainter.h"

namespace qorw {

namespace {
constexpr int kFrameMs = 20;  // the replay redraws fifty times a second
}

CShotTraceView::CShotTraceView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(240, 240);
    setAccessibleName(QStringLiteral("Трасса выстрела"));
    QString legend;
    for (TracePart part : {TracePart::approach, TracePart::lastSecond, TracePart::lastMoment, TracePart::followThrough})
        legend += QString::fromUtf8(TracePartName(part)) + QStringLiteral("; ");
    setAccessibleDescription(QStringLiteral("Цвета трассы: ") + legend.chopped(2));
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, &CShotTraceView::Tick);
    // The default clock starts on its first call, so its first reading is about 0; the timer sits
    // behind a shared pointer because std::function needs a copyable lambda.
    clock_ = [timer = std::make_shared<QElapsedTimer>()] {
        if (!timer->isValid()) timer->start();
        return timer->elapsed();
    };
}

void CShotTraceView::Show(TargetType type, const ShotTrace& trace, const ShotRecord& shot) {
    timer_.stop();
    type_ = type;
    trace_ = trace;
    shot_ = shot;
    upTo_ = EndOfTrace();
    update();
}

int32_t CShotTraceView::EndOfTrace() const { return trace_.Empty() ? 0 : trace_.points.back().tMs; }

void CShotTraceView::Replay(double speed) {
    if (trace_.Empty() || speed <= 0) return;
    speed_ = speed;
    startedAt_ = clock_();
    upTo_ = trace_.points.front().tMs;
    timer_.start();
    update();
}

void CShotTraceView::StopReplay() {
    timer_.stop();
    upTo_ = EndOfTrace();
    update();
}

void CShotTraceView::Tick() {
    if (!timer_.isActive()) return;
    const double played = double(clock_() - startedAt_) * speed_;
    // Example: first sample at -1500 ms, speed 0.5 and 800 ms of clock give played 400 and upTo_
    // -1100; upTo_ never passes the last sample's time.
    upTo_ = int32_t(std::min<double>(trace_.points.front().tMs + std::floor(played), EndOfTrace()));
    if (upTo_ >= EndOfTrace()) {
        timer_.stop();
        emit ReplayEnded();
    }
    update();
}

void CShotTraceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int side = std::min(width(), height());
    // 200 face units fill the shorter side, centred: a 300×240 view gets scale 1.2 and offsets 30
    // and 0.
    face_.SetScaleAndOffset(side / 200.0, (width() - side) / 2.0, (height() - side) / 2.0);
    face_.Draw(p, type_);
    DrawShotTrace(p, face_, trace_, upTo_, std::max(2.0, side / 200.0));
    // The hole once the replay has reached the shot.
    if (upTo_ >= 0 && shot_.score != kScoreNoPosition) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(face_.CircleBox(shot_.x, shot_.y, face_.shotRadius()));
    }
}

}  // namespace qorw
