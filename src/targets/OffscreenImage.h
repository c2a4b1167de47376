#pragma once
// A window's off-screen image and the lock that guards it. Worker threads draw into it under the
// lock; the GUI thread re-creates it (under the global drawing lock as well) and paints by
// copying it. While the image is not ready every drawing is skipped.
#include <QImage>
#include <QPainter>
#include <mutex>

namespace qorw {

class OffscreenImage {
public:
    // GUI thread. Takes the global drawing lock, then this image's lock. The new image is not
    // ready: the owner resets what it keeps about the old picture and then calls SetReady.
    void Recreate(QSize size, const QColor& fill);
    // With Lock() held.
    void SetReady() { ready_ = !image_.isNull(); }
    void Release();

    // The window's lock: the owner keeps the state drawn into the image under it too.
    std::mutex& Lock() const { return mutex_; }
    // With Lock() held.
    bool Ready() const { return ready_ && !image_.isNull(); }
    QImage& Image() { return image_; }
    QSize Size() const { return image_.size(); }

    // Paints the image at `at`; only a copy, nothing is drawn here.
    void CopyTo(QPainter& painter, QPoint at) const;
    // A copy for tests and pictures.
    QImage Snapshot() const;

private:
    mutable std::mutex mutex_;
    QImage image_;
    bool ready_ = false;
};

}  // namespace qorw
