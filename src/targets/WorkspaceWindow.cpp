#include "targets/WorkspaceWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "ui/FontMapping.h"

namespace qorw {

WorkspaceWindow::WorkspaceWindow(int targetIndex, QWidget* parent)
    : QWidget(parent), targetIndex_(targetIndex) {
    setFocusPolicy(Qt::ClickFocus);
    // Every pixel comes from our own images; no background erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WorkspaceWindow::RequestRepaint() {
    if (repaintPending_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            repaintPending_ = false;
            update();
        },
        Qt::QueuedConnection);
}

void WorkspaceWindow::PaintCaption(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, QColor(0, 0, 200));
    painter.setPen(Qt::white);
    painter.setFont(CellHeightFont("MS Sans Serif", kCaptionHeight - 4, 700));
    painter.drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
}

void WorkspaceWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintCaption(painter, QRect(0, 0, width(), kCaptionHeight));
    PaintClient(painter);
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
