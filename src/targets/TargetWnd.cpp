#include "targets/TargetWnd.h"

#include <QCloseEvent>
#include <QThread>
#include <algorithm>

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
    std::lock_guard lock(image_.Lock());
    return shooters_[k & 1].live.Length();
}
int CTargetWnd::TraceLimit(int k) const {
    std::lock_guard lock(image_.Lock());
    return shooters_[k & 1].live.Limit();
}
TracePoint CTargetWnd::TracePointAt(int k, int i) const {
    std::lock_guard lock(image_.Lock());
    return shooters_[k & 1].live.At(i);
}
int CTargetWnd::ShotTraceLength(int k) const {
    std::lock_guard lock(image_.Lock());
    return shooters_[k & 1].shotTraceLength;
}
unsigned CTargetWnd::ArrowBits(int k) const {
    std::lock_guard lock(image_.Lock());
    return shooters_[k & 1].arrows;
}
bool CTargetWnd::AimMarkShown(int k) const {
    std::lock_guard lock(image_.Lock());
    return shooters_[k & 1].markShown;
}
QPoint CTargetWnd::AimMarkPixel(int k) const {
    std::lock_guard lock(image_.Lock());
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
    for (Shooter& s : shooters_) {
        s.markShown = false;
        s.lastVisible = false;
        s.live.Clear();
        s.shotTraceLength = 0;
        s.arrows = 0;
    }
    image_.Image().fill(Qt::white);
    // Face and shots in the same critical section as the bookkeeping above: no drawing of
    // another thread can come between them and end up under a shot.
    QPainter p(&image_.Image());
    DrawFace(p);
    for (int k = 0; k < ShootersShown(); ++k) DrawShotsOn(p, k, shooters_[k].count - 1);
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
    const int traceWidth = int(int(g_settings.TraceLineWidth) * w + 1);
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
    QPainter p(&caption_);
    p.setPen(yellow ? Qt::black : Qt::white);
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
    RequestRepaint();
}

// ---- face and traces

void CTargetWnd::DrawFace(QPainter& p) {
    if (!image_.Ready()) return;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    face_.Draw(p, type_);
    if (calibrationPlace_) DrawCalibrationCircle(p);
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
    p.drawLine(face_.ToPixel(a.x, a.y), face_.ToPixel(b.x, b.y));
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
    p.drawImage(at, AimMarkPicture(k));
}

}  // namespace qorw
