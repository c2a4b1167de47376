// The drawing operations of the target window that the shooter thread calls.
#include <QThread>
#include <cmath>

#include "config/Settings.h"
#include "platform/Ticks.h"
#include "targets/Scoring.h"
#include "targets/ShotRecord.h"
#include "targets/TargetWnd.h"

namespace qorw {
namespace {

// Four decimals, rounded down: a point a hair beyond the sheet's edge stays beyond it.
double FourDecimals(double v) { return std::floor(v * 10000.0) / 10000.0; }

bool HasPosition(double x, double y) { return !(x == kNoPosition && y == kNoPosition); }

}  // namespace

// ---- aim point, trace, arrows

void CTargetWnd::ShowAimPoint(bool visible, int shooter, double x, double y) {
    {
        std::lock_guard lock(image_.Lock());
        if (!image_.Ready()) return;
        if (waitingAimCount_ == kWaitingAimCapacity) DrawWaitingAim();
        waitingAim_[waitingAimCount_++] = {x, y, Ticks(), shooter & 1, visible};
    }
    Changed();
}

void CTargetWnd::ShowAimPointOn(QPainter& p, bool visible, int k, double x, double y, uint32_t tick, bool mark) {
    Shooter& s = shooters_[k];
    if (s.markShown) {
        XorMark(p, k);
        s.markShown = false;
    }
    // The trace shortens only while samples keep coming, so it stays whole while the aim is lost.
    if (s.lastVisible) {
        TracePoint from, to;
        if (s.live.TrimOldest(from, to) && showTrace_) XorSegment(p, k, from, to);
    }
    s.lastVisible = visible;
    if (!visible) return;
    x = FourDecimals(x);
    y = FourDecimals(y);
    SetArrowOn(p, 1, x < -100, k);
    SetArrowOn(p, 2, x > 100, k);
    SetArrowOn(p, 3, y < -100, k);
    SetArrowOn(p, 4, y > 100, k);
    // The points are kept even when the trace is not shown: the trigger-jerk path needs them.
    if (s.live.Push(x, y, tick, g_settings.TraceLenght) && showTrace_) XorSegment(p, k, s.live.At(0), s.live.At(1));
    if (showAim_ && mark) {
        s.mark = face_.ToPixel(x, y);
        XorMark(p, k);
        s.markShown = true;
    }
}

void CTargetWnd::EraseAimTrace(int shooter) {
    {
        const auto lock = LockDrawn();
        if (!image_.Ready()) return;
        const int k = shooter & 1;
        Shooter& s = shooters_[k];
        QPainter p(&image_.Image());
        if (s.markShown) XorMark(p, k);
        s.markShown = false;
        RedrawLiveTrace(p, k);  // exclusive-or: drawing it again removes it
        s.live.Clear();
        s.lastVisible = false;
    }
    Changed();
}

void CTargetWnd::SetEdgeArrow(int side, bool on, int shooter) {
    {
        const auto lock = LockDrawn();
        if (!image_.Ready()) return;
        QPainter p(&image_.Image());
        SetArrowOn(p, side, on, shooter & 1);
    }
    Changed();
}

void CTargetWnd::SetArrowOn(QPainter& p, int side, bool on, int k) {
    if (side < 1 || side > 4) return;
    const unsigned bit = 1u << (side - 1);
    if (bool(shooters_[k].arrows & bit) == on) return;
    shooters_[k].arrows ^= bit;
    XorArrow(p, side, k);
}

void CTargetWnd::XorArrow(QPainter& p, int side, int k) {
    const double w = scale_, c = centre_;
    const double depth = 5 * w, half = 10 * w;
    const double shift = (k == 1 && twoShooters_) ? 10 * w : 0;  // the second shooter's arrow sits beside
    QPointF tip, inward, along;
    switch (side) {
        case 1: tip = {0, c + shift}; inward = {1, 0}; along = {0, 1}; break;
        case 2: tip = {2 * c, c + shift}; inward = {-1, 0}; along = {0, 1}; break;
        case 3: tip = {c + shift, 0}; inward = {0, 1}; along = {1, 0}; break;
        default: tip = {c + shift, 2 * c}; inward = {0, -1}; along = {1, 0}; break;
    }
    const QPointF base = tip + inward * depth;
    const QPolygonF triangle({tip, base + along * half, base - along * half});
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::NoPen);  // an outline over the fill would cancel itself under exclusive-or
    p.setBrush(tools_[k].arrow);
    const QPolygon drawn = triangle.toPolygon();
    p.drawPolygon(drawn);
    p.setBrush(Qt::NoBrush);
    Touch(drawn.boundingRect().adjusted(-1, -1, 1, 1));
}

// ---- shots

int CTargetWnd::ScoreShot(double x, double y) {
    std::lock_guard lock(image_.Lock());
    return qorw::ScoreShot(type_, x, y, face_.shotRadius());
}

void CTargetWnd::AddShot(double x, double y, int shooter) {
    {
        const auto lock = LockDrawn();
        if (!image_.Ready()) return;
        QPainter p(&image_.Image());
        AddShotOn(p, x, y, shooter & 1);
    }
    Changed();
}

void CTargetWnd::AddShotOn(QPainter& p, double x, double y, int k) {
    Shooter& s = shooters_[k];
    const bool counts = ShotCounts();
    if (counts) s.shotTraceLength = s.live.CopyTo(s.shotTrace);
    Shot& slot = s.shots[s.count];
    slot = {x, y, double(qorw::ScoreShot(type_, x, y, face_.shotRadius()))};
    ShowAimPointOn(p, false, k, x, y, Ticks());
    for (int side = 1; side <= 4; ++side) SetArrowOn(p, side, false, k);
    if (!counts) slot.x = slot.y = kNoPosition;  // voided: kept and counted, never drawn
    if (s.count < kMaxShotCount) ++s.count;
}

void CTargetWnd::AddShotAndDraw(double x, double y) {
    {
        const auto lock = LockDrawn();
        if (!image_.Ready()) return;
        Shooter& s = shooters_[0];
        const bool counts = ShotCounts();
        QPainter p(&image_.Image());
        // The path to the shot replaces the live trace.
        const int L = s.live.CopyTo(pathBuffer_);
        s.live.Clear();
        s.lastVisible = false;
        DrawPlate(p);
        if (showTrace_ && counts && L > 0) DrawPath(p, pathBuffer_, 0, L, tools_[0].shotTrace);
        const bool placed = counts && HasPosition(x, y);
        if (showJerk_ && placed) DrawJerk(p, 0, pathBuffer_, L);
        if (placed) DrawShotCircle(p, 0, {x, y, 0}, true);
        RedrawLiveTrace(p, 1);  // over the plain drawings, so that erasing it leaves them whole
        ShowAimPointOn(p, showAim_, 0, x, y, Ticks());
        AddShotOn(p, x, y, 0);
        // Keep the path with the shot, so the next full redraw shows it again.
        if (counts && L > 0) {
            s.shotTrace = pathBuffer_;
            s.shotTraceLength = L;
        }
    }
    Changed();
}

void CTargetWnd::DrawShotCircle(QPainter& p, int k, const Shot& shot, bool latest) {
    if (!HasPosition(shot.x, shot.y)) return;
    const Tools& t = tools_[k];
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(latest ? t.latestShotPen : t.shotOutline);
    p.setBrush(latest ? t.latestShotBrush : t.shotBrush);
    const QRect box = face_.CircleBox(shot.x, shot.y, face_.shotRadius());
    p.drawEllipse(box);
    p.setBrush(Qt::NoBrush);
    const int margin = t.shotOutline.width() + 1;
    Touch(box.adjusted(-margin, -margin, margin, margin));
}

void CTargetWnd::HighlightLatest(QPainter& p, int k) {
    const Shooter& s = shooters_[k];
    if (s.count > 0) DrawShotCircle(p, k, s.shots[s.count - 1], true);
}

void CTargetWnd::DrawShotsOn(QPainter& p, int k, int highlight) {
    const Shooter& s = shooters_[k];
    for (int i = 0; i < s.count; ++i) DrawShotCircle(p, k, s.shots[i], false);
    if (highlight >= 0 && highlight < s.count) DrawShotCircle(p, k, s.shots[highlight], true);
}

void CTargetWnd::DrawShotsOf(int shooter, int highlight) {
    {
        const auto lock = LockDrawn();
        if (!image_.Ready()) return;
        QPainter p(&image_.Image());
        XorOverlay(p);
        DrawShotsOn(p, shooter & 1, highlight);
        XorOverlay(p);
    }
    Changed();
}

void CTargetWnd::DrawShots() {
    {
        const auto lock = LockDrawn();
        if (!image_.Ready()) return;
        QPainter p(&image_.Image());
        XorOverlay(p);
        for (int k = 0; k < ShootersShown(); ++k) DrawShotsOn(p, k, shooters_[k].count - 1);
        XorOverlay(p);
    }
    Changed();
}

void CTargetWnd::DrawPath(QPainter& p, const std::array<TracePoint, AimTrace::kCapacity>& points, int from,
                          int to, const QPen& pen) {
    if (to <= from) return;
    QPolygon line;
    line.reserve(to - from + 1);
    for (int i = from; i <= to; ++i) line << face_.ToPixel(points[i].x, points[i].y);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(pen);
    p.drawPolyline(line);
    const int margin = pen.width() + 1;
    Touch(line.boundingRect().adjusted(-margin, -margin, margin, margin));
}

void CTargetWnd::DrawJerk(QPainter& p, int k, const std::array<TracePoint, AimTrace::kCapacity>& points, int last) {
    const uint32_t post = g_settings.PostShootTime;
    if (post >= g_settings.TraceLenght || last < 1) return;
    DrawPath(p, points, 0, RecentPointCount(points, last, post), tools_[k].jerk);
}

void CTargetWnd::DrawTraces(QPainter& p, int k) {
    Shooter& s = shooters_[k];
    s.live.Clear();
    s.lastVisible = false;
    if (showTrace_ && s.shotTraceLength > 0) DrawPath(p, s.shotTrace, 0, s.shotTraceLength, tools_[k].shotTrace);
    const bool placed = s.count > 0 && HasPosition(s.shots[s.count - 1].x, s.shots[s.count - 1].y);
    if (showJerk_ && placed) DrawJerk(p, k, s.shotTrace, s.shotTraceLength);
}

void CTargetWnd::RedrawAll(bool withTraces) {
    {
        const auto lock = LockDrawn();
        if (!image_.Ready()) return;
        QPainter p(&image_.Image());
        DrawPlate(p);  // shooter 0's shots but the latest highlighted
        for (int k = 0; k < ShootersShown(); ++k) {
            if (k == 0)
                HighlightLatest(p, 0);
            else
                DrawShotsOn(p, k, shooters_[k].count - 1);
            if (withTraces) DrawTraces(p, k);
        }
        // The live traces the bookkeeping keeps go back over all plain drawings.
        for (int k = 0; k < 2; ++k) RedrawLiveTrace(p, k);
    }
    Changed();
}

void CTargetWnd::ClearSeries() {
    {
        const auto lock = LockDrawn();
        if (!image_.Ready()) return;
        for (Shooter& s : shooters_) {
            for (Shot& shot : s.shots) shot = {kNoPosition, kNoPosition, 0};
            s.count = 0;
            for (TracePoint& t : s.shotTrace) t = {kNoPosition, kNoPosition, 0};
            s.shotTraceLength = 0;
        }
        plateShots_ = -1;
        QPainter p(&image_.Image());
        DrawPlate(p);  // the face alone now; it takes the marks and the arrows with it
        for (int k = 0; k < 2; ++k) RedrawLiveTrace(p, k);
    }
    Changed();
}

void CTargetWnd::ResetTarget() {
    {
        // The image keeps its size and is redrawn in place: images are re-created only on the
        // GUI thread, and only there is the window's size known.
        const auto lock = LockDrawn();
        for (Shooter& s : shooters_) {
            s.shots.fill({0, 0, 0});
            s.count = 0;
        }
        plateShots_ = -1;
        StartPicture();
    }
    if (QThread::currentThread() == thread()) {
        repaint();
    } else {
        Changed();
    }
}

// ---- zeroing aid

void CTargetWnd::DrawCalibrationMark(int place) {
    {
        const auto lock = LockDrawn();
        if (!image_.Ready() || place < 1 || place > 5) return;
        // Kept with the face, so the mark outlives a resize of the zeroing window.
        calibrationPlace_ = place;
        plateShots_ = -1;
        QPainter p(&image_.Image());
        XorOverlay(p);
        DrawCalibrationCircle(p);
        XorOverlay(p);
    }
    Changed();
}

void CTargetWnd::DrawCalibrationCircle(QPainter& p) {
    const double c = centre_, w = scale_;
    const QPointF at[] = {{c, c}, {0, c}, {2 * c, c}, {c, 0}, {c, 2 * c}};
    const QPointF m = at[calibrationPlace_ - 1];
    const double r = 10 * w, d = r * std::sqrt(0.5);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor(255, 0, 0), int(2 * w + 1)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m, r, r);
    p.drawLine(m + QPointF(-d, -d), m + QPointF(d, d));
    p.drawLine(m + QPointF(-d, d), m + QPointF(d, -d));
    const int margin = int(2 * w + 2);
    Touch(QRectF(m - QPointF(r, r), m + QPointF(r, r)).toAlignedRect().adjusted(-margin, -margin, margin, margin));
}

}  // namespace qorw
