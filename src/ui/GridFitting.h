#pragma once
// A text too wide for its cell is set smaller, down to kSmallestShare of its font, before it is
// cut: a record number or a date and time should read whole, on screen and on paper.
#include <QFont>
#include <algorithm>

namespace qorw {

constexpr double kSmallestShare = 0.6;

// The font for a text `wide` units wide in `room` units; the font itself when it fits.
inline QFont FittingFont(const QFont& font, double wide, double room) {
    if (wide <= room || wide <= 0) return font;
    QFont smaller = font;
    const double share = std::max(kSmallestShare, room / wide * 0.98);
    if (font.pointSizeF() > 0) smaller.setPointSizeF(font.pointSizeF() * share);
    else smaller.setPixelSize(std::max(1, int(font.pixelSize() * share)));
    return smaller;
}

}  // namespace qorw
