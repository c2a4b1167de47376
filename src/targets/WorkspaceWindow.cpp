#include "targets/WorkspaceWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "targets/FrameClock.h"
#include "ui/FontMapping.h"

namespace qorw {

WorkspaceWindow::WorkspaceWindow(int targetIndex, QWidget* parent)
    : QWidget(parent), targetIndex_(targetIndex) {
    setFocusPolicy(Qt::ClickFocus);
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
    painter.setPen(Qt::white);
    painter.setFont(CellHeightFont("MS Sans Serif", kCaptionHeight - 4, 700));
    painter.drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
}

void WorkspaceWindow::paintEvent(QPaintEvent* event) {
    // Most repaints are a small part of the picture (an aim mark, a level bar): only that part
    // is copied, and the caption only when it is part of it.
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QRect caption(0, 0, width(), kCaptionHeight);
    if (event->region().intersects(caption)) PaintCaption(painter, caption);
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
    if (onFocus_) onFocus_(targetIndex_);
}

}  // namespace qorw
