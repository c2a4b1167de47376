/*
 * Draws the built-in target faces, and the pictures found in the program folder, through a
 * caller's QPainter. Target units map to pixels through the scale, the offsets and the zoom.
 * SetScaleAndOffset and SetZoom set dirty_ when the pixel size of a unit changes, and each
 * built-in drawing rebuilds the pens and the font before it uses them. Draw sets the zoom and the
 * shot radius for the type, saves the painter's state, picks the drawing for the type, then
 * restores the state.
 */
#include "targets/TargetFace.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "ui/FontMapping.h"

namespace qorw {

namespace {
const QColor kGreen(0, 200, 0);
const QColor kDark(70, 70, 70);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
}  // namespace

TargetFace::TargetFace()
    : greenBrush_(kGreen), darkBrush_(kDark), whiteBrush_(kWhite), textColor_(kWhite) {}

void TargetFace::SetScaleAndOffset(double scale, double offsetX, double offsetY) {
    // Offsets that differ only in their fractions count as unchanged, so a move within the same
    // pixel is ignored.
    if (scale == scale_ && int(offsetX) == int(offsetX_) && int(offsetY) == int(offsetY_)) return;
    // The pens and the font depend only on PixelsPerUnit, so a change of offset alone leaves them
    // valid.
    if (scale != scale_) dirty_ = true;
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

void TargetFace::SetZoom(double zoom) {
    if (zoom == zoom_) return;
    zoom_ = zoom;
    dirty_ = true;
}

void TargetFace::RebuildTools() {
    const double s = PixelsPerUnit();
    labelFont_ = CellHeightFont("Arial", std::max(1, int(10 * s)), 700);
    const int width = int(0.7 * s + 1);
    blackPen_ = QPen(kBlack, width, Qt::SolidLine);
    whitePen_ = QPen(kWhite, width, Qt::SolidLine);
    dashedPen_ = QPen(kWhite, width, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
    dirty_ = false;
}

// Uses scale_ without the zoom, so the centre stays in place while the zoom grows or shrinks the
// face around it. For example, a scale of 1.5 with zero offsets gives the centre (150, 150).
QPoint TargetFace::CentrePixel() const { return QPoint(int(offsetX_ + 100 * scale_), int(offsetY_ + 100 * scale_)); }

QPoint TargetFace::SheetPixel(double x, double y) const {
    const double s = PixelsPerUnit();
    const QPoint c = CentrePixel();
    // For example, a scale of 1.5 at zoom 0.5 gives s = 0.75. Sheet point (0, 0) then maps to 150
    // - 75 = 75, so the whole sheet fills only the middle half of the square.
    return QPoint(int(c.x() - 100 * s + x * s), int(c.y() - 100 * s + y * s));
}

QPoint TargetFace::ToPixel(double u, double v) const { return SheetPixel(u + 100, v + 100); }

QRect TargetFace::SheetBox(double x1, double y1, double x2, double y2) const {
    // The bottom-right corner is moved in by one pixel, so the box ends just before x2 and y2.
    return QRect(SheetPixel(x1, y1), SheetPixel(x2, y2) - QPoint(1, 1));
}

QRect TargetFace::CircleBox(double u, double v, double r) const {
    // One pixel expressed in units, so a tiny ring never shrinks to nothing.
    r = std::max(r, 1 / PixelsPerUnit());
    return SheetBox(u + 100 - r, v + 100 - r, u + 100 + r, v + 100 + r);
}

void TargetFace::Ring(QPainter& p, double r) const { p.drawEllipse(CircleBox(0, 0, r)); }

void TargetFace::Label(QPainter& p, QPoint at, const QString& text) const {
    // The point is the top-left corner of the text, as on the printed sheets.
    const QPen ringPen = p.pen();
    // Labels use textColor_ rather than the ring pen, which is put back afterwards for the rings
    // that follow.
    p.setPen(textColor_);
    p.drawText(QRect(at, QSize(4096, 4096)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    p.setPen(ringPen);
}

void TargetFace::Draw(QPainter& p, TargetType type) {
    if (!p.isActive() || !p.device()) return;
    // Reset on every draw; DrawTargetNo8 raises it to 10.
    shotRadius_ = 2.5;
    // Only kTargetNo8 is drawn at half zoom; kTargetNo8Large and every other type use 1.0.
    SetZoom(type == kTargetNo8 ? 0.5 : 1.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    switch (type) {
        case kTargetUnused: break;
        case kTargetChest: DrawChestFigure(p); break;
        case kTargetSport: DrawSportTarget(p); break;
        case kTargetNo8Large:
        case kTargetNo8: DrawTargetNo8(p); break;
        default: DrawPicture(p, type); break;
    }
    p.restore();
}

void TargetFace::DrawChestFigure(QPainter& p) {
    if (dirty_) RebuildTools();
    const double s = PixelsPerUnit();
    p.fillRect(SheetBox(0, 0, 200, 200), greenBrush_);

    p.setPen(QPen(kWhite, int(scale_ + 1)));
    p.setBrush(Qt::NoBrush);
    p.setFont(labelFont_);
    textColor_ = kWhite;
    const QPoint c = CentrePixel();
    const int values[] = {6, 7, 8, 9};
    const double radii[] = {100, 80, 60, 40};
    for (int i = 0; i < 4; ++i) {
        // Dividing by 1.41 places the label on the ring's lower-left diagonal. For example, r =
        // 100 gives h ≈ 70.9.
        const double h = radii[i] / 1.41;
        Label(p, QPoint(int(c.x() - (h - 5) * s), int(c.y() + (h - 10) * s)), QString::number(values[i]));
        Ring(p, radii[i]);
    }
    const double h = 20 / 1.41;
    Label(p, QPoint(int(c.x() - h * s), int(c.y() + (h - 10) * s)), "10");
    Ring(p, 20);
    Label(p, QPoint(int(c.x() - 80.1063829787234 * s), int(c.y() + 75.1063829787234 * s)), "5");

    // The top corners are cut away from the figure.
    p.fillRect(SheetBox(0, 0, 54, 73), whiteBrush_);
    p.fillRect(SheetBox(146, 0, 200, 73), whiteBrush_);
}

void TargetFace::DrawSportTarget(QPainter& p) {
    if (dirty_) RebuildTools();
    p.fillRect(SheetBox(0, 0, 200, 200), whiteBrush_);
    p.setPen(whitePen_);
    p.setBrush(darkBrush_);
    Ring(p, 40);
    p.setBrush(Qt::NoBrush);
    p.setPen(dashedPen_);
    Ring(p, 5);

    p.setFont(labelFont_);
    textColor_ = kWhite;
    p.setPen(whitePen_);
    Ring(p, 10);
    // Each label is 11 - k/10, so k = 20 gives 9 and k = 100 gives 1. From k = 50 outward the
    // rings lie on the white area beyond the dark disc of radius 40, so text and pen switch to
    // black.
    for (int k = 20; k <= 100; k += 10) {
        if (k == 50) {
            textColor_ = kBlack;
            p.setPen(blackPen_);
        }
        const QString value = QString::number(11 - k / 10);
        Label(p, SheetPixel(103 - k, 95), value);
        Label(p, SheetPixel(k + 92, 95), value);
        Ring(p, k);
    }
}

void TargetFace::DrawTargetNo8(QPainter& p) {
    shotRadius_ = 10;
    if (dirty_) RebuildTools();
    // Covers the whole drawing square at either zoom.
    const int d = int(100 / zoom_ + 2);
    p.fillRect(SheetBox(100 - d, 100 - d, 100 + d, 100 + d), whiteBrush_);
    p.setPen(whitePen_);
    p.setBrush(darkBrush_);
    Ring(p, 67);
    p.setBrush(whiteBrush_);
    Ring(p, 1);

    p.setBrush(Qt::NoBrush);
    p.setFont(labelFont_);
    textColor_ = kWhite;
    Ring(p, 12);
    for (int n = 8; n >= 1; --n) {
        // v runs from 23 (n = 8) to 100 (n = 1). The pen turns black at n = 4, where v = 67 is the
        // edge of the dark disc, and the text turns black at n = 3.
        const int v = 111 - 11 * n;
        if (n == 4) p.setPen(blackPen_);
        if (n == 3) textColor_ = kBlack;
        const QString value = QString::number(n);
        Label(p, SheetPixel(11 * n - 8, 95), value);
        Label(p, SheetPixel(v + 92, 95), value);
        Label(p, SheetPixel(97.8, 11 * n - 10), value);
        Label(p, SheetPixel(97.8, v + 89.5), value);
        Ring(p, v);
    }
}

void TargetFace::DrawPicture(QPainter& p, TargetType type) {
    const std::string path = PictureTargetPath(type);
    // The path is empty for types that are not pictures.
    if (path.empty()) return;
    // Loaded on every redraw: a picture replaced in the folder shows at once.
    const QImage picture(QString::fromStdString(path));
    if (picture.isNull()) return;
    const int side = int(200 * PixelsPerUnit());
    // The picture's top-left 400 by 400 pixels are scaled onto the 200-unit sheet.
    p.drawImage(QRect(SheetPixel(0, 0), QSize(side, side)), picture, QRect(0, 0, 400, 400));
}

}  // namespace qorw
