#pragma once
// The window of one target position: the face, the live aim mark and trace, the shots with the
// latest highlighted, the aim path to the last shot, the trigger-jerk path, edge arrows when the
// aim leaves the sheet, and in active-target mode a caption coloured by the target's state.
// The shooter thread calls the drawing operations directly; they draw into the off-screen image
// under the window's lock and ask for a repaint. Painting only copies the image.
#include <QImage>
#include <QPen>
#include <array>

#include "config/ExerciseDescription.h"
#include "targets/AimTrace.h"
#include "targets/OffscreenImage.h"
#include "targets/TargetFace.h"
#include "targets/TargetView.h"
#include "targets/WorkspaceWindow.h"

namespace qorw {

class CTargetWnd : public WorkspaceWindow, public TargetView {
    Q_OBJECT
public:
    static constexpr int kShotSlots = 100;
    static constexpr int kMaxShotCount = 99;  // later shots all land in slot 99, never drawn

    // Takes the target type of its position and the display flags from the exercise.
    CTargetWnd(int targetIndex, const ExerciseDescription& exercise, QWidget* parent = nullptr);
    ~CTargetWnd() override;

    void ShowAimPoint(bool visible, int shooter, double x, double y) override;
    void EraseAimTrace(int shooter) override;
    void SetEdgeArrow(int side, bool on, int shooter) override;
    void AddShotAndDraw(double x, double y) override;
    void AddShot(double x, double y, int shooter) override;
    int ScoreShot(double x, double y) override;
    void RedrawAll(bool withTraces) override;
    void DrawShots() override;
    void DrawShotsOf(int shooter, int highlight) override;
    void ClearSeries() override;
    void ResetTarget() override;
    void SetActiveState(unsigned stateFlags, bool activeMode) override;
    void DrawCalibrationMark(int place) override;
    void Invalidate() override;

    struct Shot {
        double x, y, score;
    };
    // Read-outs, each under the window's lock.
    double Scale() const;
    double Centre() const;
    TargetType Type() const { return type_; }
    int ShotCount(int shooter) const;
    Shot ShotAt(int shooter, int slot) const;
    int TraceLength(int shooter) const;
    int TraceLimit(int shooter) const;
    TracePoint TracePointAt(int shooter, int i) const;
    int ShotTraceLength(int shooter) const;
    unsigned ArrowBits(int shooter) const;
    bool AimMarkShown(int shooter) const;
    QPoint AimMarkPixel(int shooter) const;
    QPoint ToPixel(double x, double y) const;
    QImage Snapshot() const;
    QImage CaptionPicture() const;
    // The text written in the caption strip: "Мишень N1", in active-target mode followed by
    // the target's state. It is also the window's accessible description.
    QString CaptionText() const;

protected:
    void PaintCaption(QPainter& painter, const QRect& rect) override;
    QColor CaptionInk() const override;
    void PaintClient(QPainter& painter) override;
    QRect DrawOwed() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Tools {
        QPen shotOutline, latestShotPen, liveTrace, shotTrace, jerk;
        QBrush shotBrush, latestShotBrush;
        QColor arrow;
    };
    struct Shooter {
        std::array<Shot, kShotSlots> shots{};
        int count = 0;
        AimTrace live;
        std::array<TracePoint, AimTrace::kCapacity> shotTrace{};
        int shotTraceLength = 0;
        QPoint mark;
        bool markShown = false;
        bool lastVisible = false;  // the previous sample put a point on the trace
        unsigned arrows = 0;       // bit 0 left, 1 right, 2 top, 3 bottom
    };

    // The window's lock, with the aim samples that wait for the frame drawn first: whatever
    // comes next sees, and draws over, the picture as it stands after them.
    std::unique_lock<std::mutex> LockDrawn() const;

    // Everything below runs with the window's lock held.
    // The waiting aim samples, in order, with one painter; of the aim marks only each shooter's
    // last is drawn (exclusive-or: the marks between would be drawn and taken away again). The
    // area goes to aimDrawn_, not to the dirty area.
    void DrawWaitingAim();
    void RebuildSurfaces(QSize client);
    // A white image with the face and the shots; nothing drawn by exclusive-or.
    void StartPicture();
    void RebuildTools();
    void RenderCaption();
    // The face, the calibration mark and shooter 0's shots, none highlighted; then the face's
    // bookkeeping (no aim marks, no arrows, the caption drawn again).
    void DrawPlate(QPainter& p);
    void DrawFaceAndMark(QPainter& p);
    void RedrawLiveTrace(QPainter& p, int k);
    // `tick`: when the sample came; `mark`: whether its aim mark is drawn.
    void ShowAimPointOn(QPainter& p, bool visible, int k, double x, double y, uint32_t tick, bool mark = true);
    // Everything the bookkeeping says is drawn by exclusive-or (aim marks, live traces, edge
    // arrows of both shooters), drawn once more: it lifts that layer off the image, and a second
    // call puts it back. Plain drawing into the image goes between the two calls, so that what
    // it covers is never inverted by a later exclusive-or removal.
    void XorOverlay(QPainter& p);
    void XorMark(QPainter& p, int k);
    void XorSegment(QPainter& p, int k, const TracePoint& a, const TracePoint& b);
    void SetArrowOn(QPainter& p, int side, bool on, int k);
    void XorArrow(QPainter& p, int side, int k);
    void AddShotOn(QPainter& p, double x, double y, int k);
    void DrawShotsOn(QPainter& p, int k, int highlight);
    void HighlightLatest(QPainter& p, int k);
    void DrawShotCircle(QPainter& p, int k, const Shot& shot, bool latest);
    void DrawPath(QPainter& p, const std::array<TracePoint, AimTrace::kCapacity>& points, int from, int to,
                  const QPen& pen);
    void DrawJerk(QPainter& p, int k, const std::array<TracePoint, AimTrace::kCapacity>& points, int last);
    void DrawTraces(QPainter& p, int k);
    void DrawCalibrationCircle(QPainter& p);
    bool ShotCounts() const { return !captionOn_ || (stateFlags_ & 1u); }
    int ShootersShown() const { return twoShooters_ ? 2 : 1; }
    // Notes an area of the image (or the caption) as drawn on since the last repaint request.
    void Touch(const QRect& imageArea) { dirty_ |= imageArea; }
    void TouchAll() { dirty_ = QRect(QPoint(0, 0), image_.Size()); }

    // Without the lock, after drawing. On the GUI thread the window asks for its repaint at
    // once; a worker thread's drawing waits for its Invalidate, which the shooter thread makes
    // every RedrawInterval passes.
    void Changed();
    void RequestChangedRepaint();

    // Set at creation, then constant.
    const TargetType type_;
    const bool showTrace_;
    const bool showAim_;
    const bool showJerk_;
    const bool twoShooters_;

    OffscreenImage image_;
    // Guarded by image_.Lock().
    TargetFace face_;
    double scale_ = 1;
    double centre_ = 100;
    std::array<Tools, 2> tools_;
    std::array<Shooter, 2> shooters_;
    std::array<TracePoint, AimTrace::kCapacity> pathBuffer_{};
    int calibrationPlace_ = 0;  // the zeroing mark, 0 for none
    unsigned stateFlags_ = 0;
    bool captionOn_ = false;
    QImage caption_;
    QString captionText_;
    QColor captionInk_ = Qt::white;  // black on the yellow caption of an active target
    // The face of a built-in type, with the calibration mark and the first plateShots_ shots of
    // shooter 0 (none highlighted), as drawn on a white image of this window's size: each shot
    // redraws the face and every shot before it, which are copied from here instead, and only
    // the shots since the last copy are drawn into it. -1: to be drawn anew.
    QImage platePicture_;
    int plateShots_ = -1;
    // Aim samples given since the frame clock's last tick, drawn at the next (a target gives
    // several a frame, the screen shows the newest), or before anything else touches the image.
    struct WaitingAim {
        double x, y;
        uint32_t tick;
        int shooter;
        bool visible;
    };
    static constexpr int kWaitingAimCapacity = 32;  // full: drawn at once
    std::array<WaitingAim, kWaitingAimCapacity> waitingAim_{};
    int waitingAimCount_ = 0;
    // What drawing the waiting samples took, whenever it happened: repainted at the next tick.
    QRect aimDrawn_;
    // Drawn on since the last repaint request: an image area, and the caption.
    QRect dirty_;
    bool captionDirty_ = false;
};

}  // namespace qorw
