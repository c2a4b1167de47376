// The printed faces: paper gets the chest figure in outline, since a printer would spend a
// sheet's worth of green on the filled one.
#include <QPainter>

#include "targets/TargetFace.h"

namespace qorw {

void TargetFace::DrawPrinted(QPainter& p, TargetType type, double u) {
    if (type != kTargetChest) {
        Draw(p, type);
        return;
    }
    if (!p.isActive() || !p.device()) return;
    shotRadius_ = 2.5;
    SetZoom(1.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    DrawPrintedChestFigure(p, u);
    p.restore();
}

void TargetFace::DrawPrintedChestFigure(QPainter& p, double u) {
    RebuildTools();
    const double s = PixelsPerUnit();
    p.setPen(QPen(Qt::black, int(0.5 * u + 1), Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.setFont(labelFont_);
    textColor_ = Qt::black;
    p.drawRect(SheetBox(0, 0, 200, 200));
    for (int r = 20; r <= 100; r += 20) Ring(p, r);
    const QPoint c = CentrePixel();
    Label(p, QPoint(int(c.x() - 14.184397163120568 * s), int(c.y() + 4.184397163120568 * s)), "10");
    for (int e = 40; e <= 120; e += 20) {
        const double h = e / 1.41;
        Label(p, QPoint(int(c.x() - (h - 5) * s), int(c.y() + (h - 10) * s)), QString::number(11 - e / 20));
    }
    // The cut-away top corners: white, with their outline.
    p.setBrush(whiteBrush_);
    p.drawRect(SheetBox(0, 0, 54, 73));
    p.drawRect(SheetBox(146, 0, 200, 73));
}

}  // namespace qorw
