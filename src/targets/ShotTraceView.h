#pragma once
// One shot's aim trace over its face, in the four colours of TracePainter, with the shot's hole;
// replayed at real speed or slower on the view's own clock.
#include <QTimer>
#include <QWidget>
#include <functional>

#include "engine/ShotTrace.h"
#include "targets/ShotRecord.h"
#include "targets/TargetFace.h"

namespace qorw {

class CShotTraceView : public QWidget {
    Q_OBJECT
public:
    explicit CShotTraceView(QWidget* parent = nullptr);

    // Shows the whole trace (an empty one: the face and the hole only); stops a replay.
    void Show(TargetType type, const ShotTrace& trace, const ShotRecord& shot);
    // Draws the trace again from its first sample as the clock goes, speed 1 for real time,
    // 0.5 for half speed.
    void Replay(double speed);
    void StopReplay();
    bool Replaying() const { return timer_.isActive(); }
    // The time (relative to the shot) up to which the trace is drawn.
    int32_t ShownUpTo() const { return upTo_; }
    // The replay's clock in ms (a monotonic one unless a test gives its own); Tick follows it.
    void SetClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    void Tick();

    const TargetFace& Face() const { return face_; }

signals:
    void ReplayEnded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t EndOfTrace() const;

    TargetType type_ = kTargetSport;
    ShotTrace trace_;
    ShotRecord shot_;
    TargetFace face_;
    QTimer timer_;
    std::function<qint64()> clock_;
    qint64 startedAt_ = 0;
    double speed_ = 1;
    int32_t upTo_ = 0;
};

}  // namespace qorw
