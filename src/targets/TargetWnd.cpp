#include "targets/TargetWnd.h"

#include <QCloseEvent>
#include <QThread>
#include <algorithm>
#include <utility>

#include "config/Settings.h"
#include "targets/AimMark.h"
#include "targets/Scoring.h"
#include "ui/FontMapping.h"

namespace qorw {

CTargetWnd::CTargetWnd(int targetIndex, const ExerciseDescription& exercise, QWidget* parent)
    : WorkspaceWindow(targetIndex, parent),
      type_(targetIndex >= 0 && targetIndex < kTargetPositions ? exercise.TargetTypes[targetIndex] : 0),
      showTrace_(exercise.FlagShowTrace != 0),
      showAim_(exercise.FlagGunEnable != 0),
      showJerk_(exercise.FlagShowPostGun != 0),
      twoShooters_(exercise.FlagBothShooters != 0) {
    InstallFontSubstitutions();  // the face labels ask for Arial
    setWindowTitle(QString::asprintf("%s N%i", "Мишень", targetIndex + 1));
    resize(301, 301 + kCaptionHeight);
    RebuildSurfaces(ClientSize());
}

CTargetWnd::~CTargetWnd() = default;

// ---- read-outs

double CTargetWnd::Scale() const {
    std::lock_guard lock(image_.Lock());
    return scale_;
}
double CTargetWnd::Centre() const {
    std::lock_guard lock(image_.Lock());
    return centre_;
}
int CTargetWnd::ShotCount(int k) const {
    std::lock_guard lock(image_.Lock());
    return shooters_[k & 1].count;
}
CTargetWnd::Shot CTargetWnd::ShotAt(int k, int slot) const {
    std::lock_guard lock(image_.Lock());
    return shooters_[k & 1].shots[std::clamp(slot, 0, kShotSlots - 1)];
}
int CTargetWnd::TraceLength(int k) const {
    const auto lock = LockDrawn();
    return shooters_[k & 1].live.Length();
}
int CTargetWnd::TraceLimit(int k) const {
    const auto lock = LockDrawn();
    return shooters_[k & 1].live.Limit();
}
TracePoint CTargetWnd::TracePointAt(int k, int i) const {
    const auto lock = LockDrawn();
    return shooters_[k & 1].live.At(i);
}
int CTargetWnd::ShotTraceLength(int k) const {
    std::lock_guard lock(image_.Lock());
    return shooters_[k & 1].shotTraceLength;
}
unsigned CTargetWnd::ArrowBits(int k) const {
    const auto lock = LockDrawn();
    return shooters_[k & 1].arrows;
}
bool CTargetWnd::AimMarkShown(int k) const {
    const auto lock = LockDrawn();
    return shooters_[k & 1].markShown;
}
QPoint CTargetWnd::AimMarkPixel(int k) const {
    const auto lock = LockDrawn();
    return shooters_[k & 1].mark;
}
QPoint CTargetWnd::ToPixel(double x, double y) const {
    std::lock_guard lock(image_.Lock());
    return face_.ToPixel(x, y);
}
QImage CTargetWnd::CaptionPicture() const {
    std::lock_guard lock(image_.Lock());
    return caption_.copy();
}
QString CTargetWnd::CaptionText() const {
    std::lock_guard lock(image_.Lock());
    return captionText_;
}

// ---- surfaces, tools, caption

void CTargetWnd::RebuildSurfaces(QSize client) {
    image_.Recreate(client, Qt::white);
    std::lock_guard lock(image_.Lock());
    caption_ = QImage(std::max(1, width()), kCaptionHeight, QImage::Format_RGB32);
    image_.SetReady();
    StartPicture();
}

void CTargetWnd::StartPicture() {
    if (!image_.Ready()) return;
    const QSize client = image_.Size();
    const int side = std::min(client.width(), client.height());
    scale_ = side - 1 > 0 ? (side - 1) / 200.0 : 1.0;
    centre_ = 100 * scale_;
    RebuildTools();
    face_.SetScaleAndOffset(scale_, 0, 0);
    plateShots_ = -1;
    waitingAimCount_ = 0;  // drawn now, they would be cleared with the traces below
    for (Shooter& s : shooters_) {
        s.markShown = false;
        s.lastVisible = false;
        s.live.Clear();
        s.shotTraceLength = 0;
        s.arrows = 0;
    }
    image_.Image().fill(Qt::white);
    TouchAll();
    // Face and shots in the same critical section as the bookkeeping above: no drawing of
    // another thread can come between them and end up under a shot.
    QPainter p(&image_.Image());
    DrawPlate(p);
    HighlightLatest(p, 0);
    if (twoShooters_) DrawShotsOn(p, 1, shooters_[1].count - 1);
}

void CTargetWnd::RebuildTools() {
    // Colours per shooter; the live trace and the arrows change on the green chest figure.
    struct Colours {
        QColor outline, latest, brush, trace, traceOnChest, shotTrace, jerk, arrow, arrowOnChest;
    };
    static const Colours kColours[2] = {
        {{192, 0, 0}, {255, 0, 0}, {255, 200, 200}, {0, 255, 255}, {255, 255, 0}, {0, 0, 255}, {255, 0, 0},
         {0, 255, 255}, {255, 255, 0}},
        {{0, 0, 192}, {0, 0, 255}, {200, 200, 255}, {0, 48, 255}, {255, 48, 0}, {0, 255, 255}, {255, 0, 255},
         {0, 0, 255}, {255, 0, 0}},
    };
    const double w = scale_;
    const int shotWidth = int(0.9 * w + 1);
    // The settings dialog takes any number: bounded as the file's value is.
    const int traceWidth = int(double(std::min(g_settings.TraceLineWidth, kMaxTraceLineWidth)) * w + 1);
    const bool chest = type_ == kTargetChest;
    for (int k = 0; k < 2; ++k) {
        const Colours& c = kColours[k];
        Tools& t = tools_[k];
        t.shotOutline = QPen(c.outline, shotWidth);
        t.latestShotPen = QPen(c.latest, shotWidth);
        t.shotBrush = QBrush(c.brush);
        t.latestShotBrush = QBrush(c.latest);
        t.liveTrace = QPen(chest ? c.traceOnChest : c.trace, traceWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        t.shotTrace = QPen(c.shotTrace, traceWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        t.jerk = QPen(c.jerk, traceWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        t.arrow = chest ? c.arrowOnChest : c.arrow;
    }
}

void CTargetWnd::RenderCaption() {
    if (caption_.isNull()) return;
    const bool active = stateFlags_ & 1u;
    const bool yellow = captionOn_ && active;
    caption_.fill(yellow ? QColor(255, 255, 0) : QColor(0, 0, 200));
    QString text = QString::asprintf("%s N%u", "Мишень", unsigned(TargetIndex() + 1));
    if (captionOn_) {
        text += active ? " (активна)" : " (не активна)";
        if (stateFlags_ & 2u) text += " (отстреливается)";
    }
    captionDirty_ = true;
    if (text != captionText_) {
        captionText_ = text;
        PostAccessibleDescription(text);  // a screen reader hears the state the colour shows
    }
    captionInk_ = yellow ? Qt::black : Qt::white;
    QPainter p(&caption_);
    p.setPen(captionInk_);
    p.setFont(CellHeightFont("MS Sans Serif", kCaptionHeight - 4, 700));
    p.drawText(caption_.rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void CTargetWnd::SetActiveState(unsigned stateFlags, bool activeMode) {
    {
        std::lock_guard lock(image_.Lock());
        captionOn_ = activeMode;
        if (activeMode) stateFlags_ = stateFlags;
        RenderCaption();
    }
    Changed();
}

void CTargetWnd::PaintCaption(QPainter& painter, const QRect& rect) {
    std::lock_guard lock(image_.Lock());
    if (caption_.isNull()) return;
    painter.drawImage(rect.topLeft(), caption_, QRect(QPoint(0, 0), rect.size()));
}

QColor CTargetWnd::CaptionInk() const {
    std::lock_guard lock(image_.Lock());
    return captionInk_;
}

void CTargetWnd::PaintClient(QPainter& painter) { image_.CopyTo(painter, ClientRect().topLeft()); }

// ---- window messages

void CTargetWnd::resizeEvent(QResizeEvent*) {
    // Keep the client area square: the longer side gives way.
    const QSize client = ClientSize();
    if (client.width() < client.height()) {
        resize(width(), height() - (client.height() - client.width()));
    } else if (client.height() < client.width()) {
        resize(width() - (client.width() - client.height()), height());
    }
    const QSize now = ClientSize();
    {
        std::lock_guard lock(image_.Lock());
        if (image_.Ready() && image_.Size() == now && caption_.width() == std::max(1, width())) return;
    }
    RebuildSurfaces(now);
    Changed();
}

void CTargetWnd::closeEvent(QCloseEvent* event) {
    image_.Release();
    event->accept();
}

void CTargetWnd::Changed() {
    if (QThread::currentThread() == thread()) RequestChangedRepaint();
}

void CTargetWnd::Invalidate() { RequestChangedRepaint(); }

void CTargetWnd::RequestChangedRepaint() {
    QRect area;
    bool aimWaits;
    {
        std::lock_guard lock(image_.Lock());
        // The image sits below the caption strip.
        if (!dirty_.isEmpty()) area = dirty_.translated(0, kCaptionHeight);
        if (captionDirty_) area |= QRect(0, 0, QWIDGETSIZE_MAX, kCaptionHeight);
        dirty_ = QRect();
        captionDirty_ = false;
        aimWaits = waitingAimCount_ > 0 || !aimDrawn_.isEmpty();
    }
    RequestRepaint(area);
    if (aimWaits) RequestOwedDrawing();
}

QRect CTargetWnd::DrawOwed() {
    std::lock_guard lock(image_.Lock());
    DrawWaitingAim();
    // The samples' area, drawn now or by an operation since: the rest of the dirty area waits
    // for its Invalidate.
    return std::exchange(aimDrawn_, QRect()).translated(0, kCaptionHeight);
}

std::unique_lock<std::mutex> CTargetWnd::LockDrawn() const {
    std::unique_lock lock(image_.Lock());
    // The samples would have been drawn by now had they not waited for the frame: drawing them
    // changes nothing a caller could tell apart, so read-outs stay const.
    if (waitingAimCount_ > 0) const_cast<CTargetWnd*>(this)->DrawWaitingAim();
    return lock;
}

void CTargetWnd::DrawWaitingAim() {
    const int count = std::exchange(waitingAimCount_, 0);
    if (count == 0 || !image_.Ready()) return;
    int last[2] = {-1, -1};
    for (int i = 0; i < count; ++i) last[waitingAim_[i].shooter] = i;
    const QRect dirty = std::exchange(dirty_, QRect());
    {
        QPainter p(&image_.Image());
        for (int i = 0; i < count; ++i) {
            const WaitingAim& a = waitingAim_[i];
            ShowAimPointOn(p, a.visible, a.shooter, a.x, a.y, a.tick, i == last[a.shooter]);
        }
    }
    aimDrawn_ |= dirty_;
    dirty_ = dirty;
}

QImage CTargetWnd::Snapshot() const {
    LockDrawn();  // draws what waits; the lock goes at once
    return image_.Snapshot();
}

// ---- face and traces

void CTargetWnd::DrawFaceAndMark(QPainter& p) {
    face_.Draw(p, type_);
    if (calibrationPlace_) DrawCalibrationCircle(p);
}

void CTargetWnd::DrawPlate(QPainter& p) {
    if (!image_.Ready()) return;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const Shooter& first = shooters_[0];
    if (type_ >= kTargetChest && type_ <= kTargetNo8) {
        // A shot redraws the face and every shot so far: copying them costs a fraction of
        // drawing the rings, the labels and up to a hundred circles.
        if (plateShots_ < 0 || plateShots_ > first.count || platePicture_.size() != image_.Size()) {
            platePicture_ = QImage(image_.Size(), QImage::Format_RGB32);
            platePicture_.fill(Qt::white);
            QPainter plate(&platePicture_);
            DrawFaceAndMark(plate);
            plateShots_ = 0;
        }
        if (plateShots_ < first.count) {
            QPainter plate(&platePicture_);
            for (; plateShots_ < first.count; ++plateShots_) DrawShotCircle(plate, 0, first.shots[plateShots_], false);
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(0, 0, platePicture_);
    } else {
        DrawFaceAndMark(p);  // a picture from the folder is read again on every drawing
        DrawShotsOn(p, 0, -1);
    }
    TouchAll();
    RenderCaption();
    // A fresh face carries no aim marks and no arrows.
    for (Shooter& s : shooters_) {
        s.markShown = false;
        s.arrows = 0;
    }
}

void CTargetWnd::XorSegment(QPainter& p, int k, const TracePoint& a, const TracePoint& b) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(tools_[k].liveTrace);
    const QPoint from = face_.ToPixel(a.x, a.y), to = face_.ToPixel(b.x, b.y);
    p.drawLine(from, to);
    const int margin = tools_[k].liveTrace.width() + 1;
    Touch(QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
}

void CTargetWnd::RedrawLiveTrace(QPainter& p, int k) {
    // After the face was drawn over it, the trace that the shooter's bookkeeping says is on the
    // image must be put back, or its next exclusive-or removal would draw it instead.
    const AimTrace& live = shooters_[k].live;
    if (!showTrace_) return;
    for (int i = 0; i < live.Length(); ++i) XorSegment(p, k, live.At(i), live.At(i + 1));
}

void CTargetWnd::XorOverlay(QPainter& p) {
    for (int k = 0; k < 2; ++k) {
        const Shooter& s = shooters_[k];
        if (s.markShown) XorMark(p, k);
        RedrawLiveTrace(p, k);
        for (int side = 1; side <= 4; ++side)
            if (s.arrows & (1u << (side - 1))) XorArrow(p, side, k);
    }
}

void CTargetWnd::XorMark(QPainter& p, int k) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QPoint at = shooters_[k].mark - QPoint(kAimMarkSize / 2 + 1, kAimMarkSize / 2 + 1);
    const QImage& mark = AimMarkPicture(k);
    p.drawImage(at, mark);
    Touch(QRect(at, mark.size()));
}

}  // namespace qorw
