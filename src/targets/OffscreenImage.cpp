/*
 * Holds a window's picture and its lock. Re-creating and releasing the picture take the global
 * drawing lock and then this lock, and they clear readiness. Copying the picture out takes only
 * this lock.
 */
#include "targets/OffscreenImage.h"

#include "targets/DrawingLock.h"

namespace qorw {

void OffscreenImage::Recreate(QSize size, const QColor& fill) {
    std::scoped_lock lock(DrawingLock(), mutex_);
    ready_ = false;
    // RGB32 keeps exclusive-or drawing reversible: there is no alpha to disturb.
    image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(fill);
}

void OffscreenImage::Release() {
    std::scoped_lock lock(DrawingLock(), mutex_);
    ready_ = false;
    image_ = QImage();
}

void OffscreenImage::CopyTo(QPainter& painter, QPoint at) const {
    std::lock_guard lock(mutex_);
    if (ready_) painter.drawImage(at, image_);
}

QImage OffscreenImage::Snapshot() const {
    std::lock_guard lock(mutex_);
    return image_.copy();
}

}  // namespace qorw
