/*
 * Keeps the figures that a shooter thread hands over for one target position and draws them into
 * an off-screen image, which the window only copies when it paints. Setters and Show run under the
 * image's lock. Show compares the new figures with the last drawing and then draws nothing, only
 * the clock's cell, or the whole picture. Level changes are marked owed and are drawn later by
 * DrawOwed or Snapshot. Rebuild runs from the constructor and, through KeepAspect, after resizes:
 * it re-creates the image, derives the row height and fonts from the client size and aspect, and
 * draws everything. Each drawing resets drawingFinished_ and sets it again when done, and
 * resizeEvent waits on it briefly.
 */
#include "targets/ExerciseStatisticWindow.h"

#include <QCloseEvent>
#include <QThread>
#include <cmath>

#include "targets/WindowColours.h"

namespace qorw {

CExerciseStatisticWindow::CExerciseStatisticWindow(int targetIndex, QWidget* parent)
    : WorkspaceWindow(targetIndex, parent) {
    setWindowTitle(QString::asprintf("%s N%i", "Стрелок", targetIndex + 1));
    // The caption height is added, so the image area starts at 260 by 200.
    resize(260, 200 + kCaptionHeight);
    // Until Rebuild marks the image ready, every drawing is skipped.
    Rebuild();
}

CExerciseStatisticWindow::~CExerciseStatisticWindow() = default;

// Each getter takes the image lock because shooter threads write these fields under it.
StatisticMode CExerciseStatisticWindow::DisplayMode() const {
    std::lock_guard lock(image_.Lock());
    return mode_;
}
int CExerciseStatisticWindow::RowHeight() const {
    std::lock_guard lock(image_.Lock());
    return rowHeight_;
}
double CExerciseStatisticWindow::Aspect() const {
    std::lock_guard lock(image_.Lock());
    return aspect_;
}
QString CExerciseStatisticWindow::LinkText() const {
    std::lock_guard lock(image_.Lock());
    return texts_.link;
}
SignalScale CExerciseStatisticWindow::Scale() const {
    std::lock_guard lock(image_.Lock());
    return scale_;
}

ShooterResult CExerciseStatisticWindow::Figures() const {
    std::lock_guard lock(image_.Lock());
    return first_;
}
QString CExerciseStatisticWindow::ShownTexts() const {
    std::lock_guard lock(image_.Lock());
    return shownTexts_;
}

void CExerciseStatisticWindow::SetLinkStatus(int targetIndex, int linkStatus, int firstTargetState,
                                             const ExerciseDescription& exercise) {
    // Captured under the lock, so the comparison below sees only what this call changed.
    double oldAspect;
    {
        std::lock_guard lock(image_.Lock());
        // Indices run 0..4; anything else has no link state to show.
        if (targetIndex < 0 || targetIndex >= kTargetPositions) {
            texts_.link = "Неверный номер мишени";
        } else {
            linkStatus_ = linkStatus;
            // A status of 0, and any status below -4, leaves the link text and the scale as they
            // were; linkStatus_ is stored in every case.
            switch (linkStatus) {
                case -4: texts_.link = "Нет связи с тренажером"; break;
                case -2: texts_.link = "Мишень не подключена"; break;
                case -3:
                    texts_.link = firstTargetState == 1 ? "Отсутствует мишень" : "Ошибка связи с тренажером";
                    break;
                case -1: texts_.link = "Ошибка контрольной суммы"; break;
                case 0: break;
                case 1:
                    texts_.link = "Уровень сигнала";
                    scale_ = {8000, 1200, 6400};
                    break;
                default:
                    if (linkStatus > 1) {
                        texts_.link = "Уровень сигнала";
                        scale_ = {16000, 2400, 14400};
                    }
                    break;
            }
        }
        // The exercise and the aspect are stored even when the index was rejected.
        exercise_ = exercise;
        oldAspect = aspect_;
        aspect_ = exercise.FlagBothShooters ? 1.6 : 1.3;
    }
    // Aspect() takes the lock again. From another thread the new aspect is only stored, and the
    // window keeps its size until a later resizeEvent runs KeepAspect.
    if (oldAspect != Aspect() && QThread::currentThread() == thread()) KeepAspect();
    // Relocked only after KeepAspect: Rebuild inside it takes the drawing lock and this lock
    // itself, and std::mutex is not recursive.
    std::lock_guard lock(image_.Lock());
    DrawLocked();
}

void CExerciseStatisticWindow::SetDisplayMode(StatisticMode mode) {
    std::lock_guard lock(image_.Lock());
    mode_ = mode;
    DrawLocked();
}

void CExerciseStatisticWindow::SetShotsHeld(int held) {
    std::lock_guard lock(image_.Lock());
    shotsHeld_ = held;
    DrawLocked();
}

void CExerciseStatisticWindow::ShowFigures(const ShooterResult& result, int shotNumber) {
    std::lock_guard lock(image_.Lock());
    // The figures only: the window never shows traces, and a pass must not copy them.
    static_cast<ShooterFigures&>(first_) = result;
    shotNumber_ = shotNumber;
    // A change between one and two shooters makes twoShooters_ differ from drawnTwoShooters_, so
    // Show draws the whole picture.
    twoShooters_ = false;
    Show();
}

void CExerciseStatisticWindow::ShowTwoShooters(const ShooterResult& first, const ShooterResult& second) {
    std::lock_guard lock(image_.Lock());
    static_cast<ShooterFigures&>(first_) = first;
    static_cast<ShooterFigures&>(second_) = second;
    twoShooters_ = true;
    Show();
}

// Called with the lock held. The pointers refer to this window's members and stay valid only while
// it lives.
StatisticLayout CExerciseStatisticWindow::Layout() const {
    StatisticLayout layout;
    layout.mode = mode_;
    layout.rowHeight = rowHeight_;
    layout.width = image_.Size().width();
    layout.fonts = &fonts_;
    layout.texts = &texts_;
    layout.exercise = &exercise_;
    layout.scale = scale_;
    layout.linkStatus = linkStatus_;
    layout.shotsHeld = shotsHeld_;
    return layout;
}

void CExerciseStatisticWindow::Show() {
    // The shooter thread gives its figures on every pass; most passes change nothing that is
    // shown, many only the signal level.
    if (!drawn_ || !image_.Ready() || twoShooters_ != drawnTwoShooters_ || shotNumber_ != drawnShotNumber_ ||
        !SameFigures(first_, drawnFirst_) || (twoShooters_ && !SameFigures(second_, drawnSecond_))) {
        DrawLocked();
        return;
    }
    const StatisticLayout layout = Layout();
    // The clock's text is formatted again only when the seconds come near another tenth.
    const double seconds = ClockSeconds(layout, first_, twoShooters_);
    // Example: with 12.3 drawn, 12.32 is near and is skipped without formatting, while 12.36 is
    // formatted. The 1e-7 makes a difference of exactly 0.05 count as not near. A NaN time always
    // counts as near.
    const bool clockNear = std::isnan(seconds) || std::abs(seconds - drawnClockValue_) < 0.05 - 1e-7;
    // When the new text is longer or shorter, DrawClockLocked refuses and the whole picture is
    // redrawn.
    if (!clockNear && ClockText(layout, first_, twoShooters_) != drawnClock_ && !DrawClockLocked(layout)) {
        DrawLocked();
        return;
    }
    // The level bars may have moved as well. The level changes with almost every sample, many
    // times for each picture the screen shows: the bars are drawn at the frame clock's tick (or
    // when the picture is taken), always with the newest level.
    const int bars = StatisticPainter::LevelBars(layout, twoShooters_);
    // Both bars read first_.level; LevelBars decides whether one or two of them are compared.
    const int levels[2] = {first_.level[0], first_.level[1]};
    bool barsChanged = false;
    for (int i = 0; i < bars; ++i) barsChanged = barsChanged || levels[i] != drawnLevels_[i];
    if (!barsChanged) return;
    // Stored at once, so later levels before the tick overwrite these and only the newest is
    // drawn.
    std::copy(levels, levels + 2, drawnLevels_);
    barsOwed_ = true;
    RequestOwedDrawing();
}

// Returns an empty rectangle when nothing is owed or the image is not ready. It uses
// drawnTwoShooters_ so the bars match the picture already drawn.
QRect CExerciseStatisticWindow::DrawOwedBarsLocked() {
    if (!barsOwed_ || !image_.Ready()) return {};
    barsOwed_ = false;
    const StatisticLayout layout = Layout();
    QPainter painter(&image_.Image());
    return StatisticPainter(painter, layout)
        .DrawLevelBars(drawnLevels_, StatisticPainter::LevelBars(layout, drawnTwoShooters_));
}

QRect CExerciseStatisticWindow::DrawOwed() {
    std::lock_guard lock(image_.Lock());
    return DrawOwedBarsLocked().translated(0, kCaptionHeight);  // the image sits below the caption
}

// Owed bars are drawn under the lock. The repaint request and the copy come after the block
// because image_.Snapshot takes the same non-recursive lock itself.
QImage CExerciseStatisticWindow::Snapshot() {
    QRect drawn;
    {
        std::lock_guard lock(image_.Lock());
        drawn = DrawOwedBarsLocked();
    }
    // The tick finds nothing owed now: the screen is told here.
    RequestRepaint(drawn.translated(0, kCaptionHeight));
    return image_.Snapshot();
}

bool CExerciseStatisticWindow::DrawClockLocked(const StatisticLayout& layout) {
    const QString text = ClockText(layout, first_, twoShooters_);
    // A clock of as many characters covers the old one exactly (the figures' font is fixed-width).
    if (text.size() != drawnClock_.size()) return false;
    // Reset so that a resize meanwhile waits for this partial drawing.
    drawingFinished_.Reset();
    {
        QPainter painter(&image_.Image());
        StatisticPainter clock(painter, layout);
        // Measured once a whole drawing; after that the text alone is drawn into the same cell.
        if (clockCell_.isEmpty())
            clockCell_ = clock.DrawClock(first_, twoShooters_);
        else
            clock.DrawClockIn(clockCell_, text, twoShooters_);
    }
    const QRect cell = clockCell_;
    // The clock's entry in the shown texts is found by its row and its old text, so the accessible
    // description follows the clock without a whole drawing.
    for (ShownText& shown : drawnTexts_)
        if (shown.y == cell.top() && shown.text == drawnClock_) shown.text = text;
    drawnClock_ = text;
    drawnClockValue_ = text.trimmed().toDouble();
    drawingFinished_.Set();
    PostShownTexts();
    // Only the clock's cell, shifted below the caption, is repainted.
    RequestRepaint(cell.translated(0, kCaptionHeight));
    return true;
}

// Posts only when the reading-order text differs from what was posted last.
void CExerciseStatisticWindow::PostShownTexts() {
    QString shown = ReadingOrder(drawnTexts_);
    if (shown == shownTexts_) return;
    shownTexts_ = shown;
    PostAccessibleDescription(shownTexts_);
}

void CExerciseStatisticWindow::DrawLocked() {
    drawingFinished_.Reset();
    if (image_.Ready()) {
        const StatisticLayout layout = Layout();
        // Emptied so the painter lists only this drawing's texts.
        drawnTexts_.clear();
        {
            QPainter painter(&image_.Image());
            StatisticPainter figures(painter, layout, &drawnTexts_);
            if (twoShooters_) {
                figures.DrawTwoShooters(first_, second_);
            } else {
                figures.DrawFigures(first_, shotNumber_);
            }
        }
        // Records what the picture now shows, for Show's comparisons.
        drawn_ = true;
        drawnFirst_ = first_;
        drawnSecond_ = second_;
        drawnShotNumber_ = shotNumber_;
        drawnTwoShooters_ = twoShooters_;
        drawnClock_ = ClockText(layout, first_, twoShooters_);
        drawnClockValue_ = drawnClock_.trimmed().toDouble();
        drawnLevels_[0] = first_.level[0];
        drawnLevels_[1] = first_.level[1];
        // A whole drawing already shows the newest levels, so nothing stays owed.
        barsOwed_ = false;
        clockCell_ = QRect();
        PostShownTexts();
    } else {
        // A drawing skipped on an image that is not ready leaves drawn_ false, so the next Show
        // draws everything.
        drawn_ = false;
    }
    drawingFinished_.Set();
    // Requested even when nothing was drawn, so the area below the caption is painted afresh.
    RequestRepaint(QRect(0, kCaptionHeight, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));  // the caption stays
}

void CExerciseStatisticWindow::Rebuild() {
    const QSize client = ClientSize();
    // Recreate takes the drawing lock and this lock itself, so it runs before the lock is taken. A
    // shooter thread that draws in between finds the image not ready and only clears drawn_.
    image_.Recreate(client, WindowColour());
    std::lock_guard lock(image_.Lock());
    // At least 1, so the fonts are never built for a zero row.
    rowHeight_ = std::max(1, StatisticRowHeight(client.width(), client.height(), aspect_));
    fonts_ = StatisticFonts(rowHeight_);
    // Marked ready only after the fonts fit the new size.
    image_.SetReady();
    DrawLocked();
}

// Example with aspect 1.3: a client 400 wide and 200 high gives wide = 260, so the width shrinks
// to 260. A client 200 wide and 200 high gives wide = 260 > 200, so the height becomes round(200 /
// 1.3) = 154 plus the caption.
void CExerciseStatisticWindow::KeepAspect() {
    const double aspect = Aspect();
    const int H = height() - kCaptionHeight;
    const int W = width();
    const int wide = int(std::lround(H * aspect));
    if (wide < W) {
        resize(wide, height());
    } else if (W < wide) {
        resize(W, int(std::lround(W / aspect)) + kCaptionHeight);
    }
    // A call that leaves the size unchanged keeps the current picture.
    if (image_.Size() != ClientSize()) Rebuild();
}

void CExerciseStatisticWindow::resizeEvent(QResizeEvent*) {
    // A drawing under way finishes first; the lock below would wait for it anyway.
    drawingFinished_.Wait(10);
    KeepAspect();
}

void CExerciseStatisticWindow::closeEvent(QCloseEvent* event) {
    // Released so that later drawings from shooter threads are skipped and nothing is copied.
    image_.Release();
    event->accept();
}

// Nothing is painted into the client area while the image is not ready.
void CExerciseStatisticWindow::PaintClient(QPainter& painter) { image_.CopyTo(painter, ClientRect().topLeft()); }

}  // namespace qorw
