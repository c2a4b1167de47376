#pragma once
// Pixel probes and the picture gallery for the window tests.
#include <QImage>
#include <QRect>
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
// Saves the whole window, caption included, as <TestOutputDir>/gallery/<name>.png.
void SaveToGallery(QWidget& window, const std::string& name);
void SaveToGallery(const QImage& image, const std::string& name);

}  // namespace qorw::test
