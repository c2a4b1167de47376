/*
 * Helpers for the window tests: counting pixels that pass a test inside a rectangle, counting
 * differing pixels between two images, a probe that tallies a widget's paint events, and saving
 * pictures to a gallery folder. PaintProbe keeps adding to `paints` and `painted` from the moment
 * it is built, so a test calls Settle() to flush and zero the tally, makes its change, then calls
 * Deliver() and reads what was painted.
 */
#include "WindowProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QPaintEvent>
#include <QThread>

#include "targets/WorkspaceWindow.h"

#include "support/TempHome.h"

namespace qorw::test {

int CountPixels(const QImage& image, QRect area, const std::function<bool(QRgb)>& test) {
    // Clipping keeps image.pixel() inside the image; an area wholly outside gives an empty
    // rectangle whose loops never run, so the count is 0.
    area = area.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y))) ++count;
    return count;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    // A size mismatch returns one more than any same-size comparison could count, e.g. 101 for a
    // 10×10 image, so it never passes for "identical".
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    // Converting both images lets images stored in different formats be compared, and the 0xFFFFFF
    // mask ignores the alpha byte.
    const QImage ca = a.convertToFormat(QImage::Format_RGB32);
    const QImage cb = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < ca.height(); ++y)
        for (int x = 0; x < ca.width(); ++x)
            if ((ca.pixel(x, y) & 0xFFFFFF) != (cb.pixel(x, y) & 0xFFFFFF)) ++count;
    return count;
}

// The filter lives exactly as long as the probe, and the destructor still touches the widget, so
// the widget must outlive the probe.
PaintProbe::PaintProbe(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
PaintProbe::~PaintProbe() { widget_.removeEventFilter(this); }

void PaintProbe::Deliver() {
    // Until the window has painted what it asked for (a repaint may wait for its frame); then
    // once more: the update posted last is delivered.
    const auto* window = qobject_cast<const WorkspaceWindow*>(&widget_);
    // Only a WorkspaceWindow is waited for; for any other widget the loop is skipped. The 100000
    // passes with 200 µs sleeps bound the wait to roughly 20 seconds.
    for (int i = 0; i < 100000 && window && window->RepaintPending(); ++i) {
        QCoreApplication::processEvents();
        if (window->RepaintPending()) QThread::usleep(200);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void PaintProbe::Settle() {
    Deliver();
    // Resetting after delivery keeps the paints already queued out of the next count.
    paints = 0;
    painted = QRegion();
}

bool PaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_ && event->type() == QEvent::Paint) {
        ++paints;
        painted |= static_cast<QPaintEvent*>(event)->region();
    }
    // Returning false lets the widget still receive and handle its paint event.
    return false;
}

static QString GalleryPath(const std::string& name) {
    const QString dir = QString::fromStdString(TestOutputDir()) + "gallery";
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    QDir().mkpath(dir);
    return dir + "/" + QString::fromStdString(name) + ".png";
}

void SaveToGallery(QWidget& window, const std::string& name) { window.grab().save(GalleryPath(name)); }
void SaveToGallery(const QImage& image, const std::string& name) { image.save(GalleryPath(name)); }

}  // namespace qorw::test
