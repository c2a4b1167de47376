#include "targets/WorkspaceWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "targets/FrameClock.h"
#include "ui/FontMapping.h"

namespace qorw {

WorkspaceWindow::WorkspaceWindow(int targetIndex, QWidget* parent)
    : QWidget(parent), targetIndex_(targetIndex) {
    // Tab reaches the windows too: without a mouse the review, printing and saving of any target
    // must be possible.
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel comes from our own images; no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

WorkspaceWindow::~WorkspaceWindow() { FrameClock::Instance().Forget(this); }

void WorkspaceWindow::RequestRepaint() { RequestRepaint(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); }

void WorkspaceWindow::RequestRepaint(const QRect& area) {
    if (!area.isEmpty()) Ask(area, false);
}

void WorkspaceWindow::RequestOwedDrawing() { Ask(QRect(), true); }

void WorkspaceWindow::Ask(const QRect& area, bool owedDrawing) {
    {
        std::lock_guard lock(postLock_);
        repaintArea_ |= area;
        drawingOwed_ = drawingOwed_ || owedDrawing;
        if (repaintScheduled_) return;  // the clock has this window already
        repaintScheduled_ = true;
    }
    FrameClock::Instance().Want(this);
}

void WorkspaceWindow::RepaintDue() {
    QRect area;
    bool owed;
    {
        std::lock_guard lock(postLock_);
        area = repaintArea_;
        owed = drawingOwed_;
        repaintArea_ = QRect();
        drawingOwed_ = false;
        repaintScheduled_ = false;
    }
    if (owed) area |= DrawOwed();
    area &= rect();
    if (!area.isEmpty()) update(area);
}

bool WorkspaceWindow::RepaintPending() const {
    std::lock_guard lock(postLock_);
    return repaintScheduled_;
}

void WorkspaceWindow::PostAccessibleDescription(const QString& text) {
    {
        std::lock_guard lock(postLock_);
        description_ = text;
        if (descriptionPosted_) return;
        descriptionPosted_ = true;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            QString text;
            {
                std::lock_guard lock(postLock_);
                text = description_;
                descriptionPosted_ = false;
            }
            if (accessibleDescription() != text) setAccessibleDescription(text);
        },
        Qt::QueuedConnection);
}

void WorkspaceWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange) setAccessibleName(windowTitle());
    QWidget::changeEvent(event);
}

void WorkspaceWindow::PaintCaption(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, QColor(0, 0, 200));
    painter.setPen(CaptionInk());
    painter.setFont(CellHeightFont("MS Sans Serif", kCaptionHeight - 4, 700));
    painter.drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
}

void WorkspaceWindow::paintEvent(QPaintEvent* event) {
    // Most repaints are a small part of the picture (an aim mark, a level bar): only that part
    // is copied, and the caption only when it is part of it.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QRect caption(0, 0, width(), kCaptionHeight);
    if (event->region().intersects(caption)) {
        PaintCaption(painter, caption);
        // The window the keyboard acts on is the one whose caption is framed.
        if (hasFocus()) {
            painter.setPen(QPen(CaptionInk(), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(caption.adjusted(1, 1, -2, -2));
        }
    }
    if (event->region().intersects(ClientRect())) PaintClient(painter);
}

void WorkspaceWindow::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && event->position().y() < kCaptionHeight && parentWidget()) {
        dragging_ = true;
        dragOffset_ = event->position().toPoint();
    }
}

void WorkspaceWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) move(mapToParent(event->position().toPoint()) - dragOffset_);
}

void WorkspaceWindow::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void WorkspaceWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ToggleMaximised();
}

void WorkspaceWindow::ToggleMaximised() {
    if (maximised_) {
        setGeometry(restored_);
        maximised_ = false;
        return;
    }
    restored_ = geometry();
    QRect area;
    if (parentWidget()) {
        area = parentWidget()->contentsRect();
    } else if (const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen()) {
        area = shown->availableGeometry();
    }
    const int side = std::min(area.width(), area.height());
    setGeometry(area.left(), area.top(), side, side);  // the window then keeps its own shape
    maximised_ = true;
}

void WorkspaceWindow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update(0, 0, width(), kCaptionHeight);
    if (onFocus_) onFocus_(targetIndex_);
}

void WorkspaceWindow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update(0, 0, width(), kCaptionHeight);
}

QList<WorkspaceWindow*> WorkspaceWindow::Siblings() const {
    QList<WorkspaceWindow*> shown;
    if (!parentWidget()) return {const_cast<WorkspaceWindow*>(this)};
    for (WorkspaceWindow* w : parentWidget()->findChildren<WorkspaceWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (w == this || w->isVisible()) shown.append(w);
    return shown;
}

WorkspaceWindow* WorkspaceWindow::Partner() const {
    for (WorkspaceWindow* w : Siblings())
        if (w != this && w->targetIndex_ == targetIndex_) return w;
    return nullptr;
}

WorkspaceWindow* WorkspaceWindow::NextTarget(int step) const {
    WorkspaceWindow* best = nullptr;
    int bestDistance = 0;
    for (WorkspaceWindow* w : Siblings()) {
        if (w == this || w->targetIndex_ == targetIndex_ || w->metaObject() != metaObject()) continue;
        // Distance in the direction of the step, round the end of the target numbers.
        const int distance = ((w->targetIndex_ - targetIndex_) * step % 1000 + 1000) % 1000;
        if (!best || distance < bestDistance) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

bool WorkspaceWindow::focusNextPrevChild(bool next) {
    if (WorkspaceWindow* other = Partner()) {
        other->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void WorkspaceWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((event->modifiers() & Qt::ControlModifier) && (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_F6)) {
        const bool back = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        if (WorkspaceWindow* other = NextTarget(back ? -1 : 1)) other->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace qorw
