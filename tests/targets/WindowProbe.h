#pragma once
// Pixel probes and the picture gallery for the window tests.
#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <string>

namespace qorw::test {

inline bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90; }
inline bool IsDark(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
inline bool IsWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

// Pixels inside `area` (clipped to the image) for which `test` holds.
int CountPixels(const QImage& image, QRect area, const std::function<bool(QRgb)>& test);
// Number of pixels that differ between two images of the same size.
int DifferingPixels(const QImage& a, const QImage& b);
// Counts the paint events of a widget and the area they covered, to tell what a window asked to
// have repainted. Settle() delivers what is waiting and starts a fresh count.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget& widget);
    ~PaintProbe() override;
    void Settle();
    // Delivers the events waiting now (the queued repaint requests among them).
    void Deliver();
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget_;
};

// Saves the whole window, caption included, as <TestOutputDir>/gallery/<name>.png.
void SaveToGallery(QWidget& window, const std::string& name);
void SaveToGallery(const QImage& image, const std::string& name);

}  // namespace qorw::test
