#pragma once
// One drawn target face: where the sheet stands on a paint device, at what zoom, and the pens,
// brushes and font it is drawn with. One object per place a face is drawn (each target window,
// the print dialog); the caller owns the device.
#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>

#include "targets/TargetType.h"

class QPainter;

namespace qorw {

class TargetFace {
public:
    TargetFace();

    // scale: pixels per target unit at zoom 1; offsets: top-left pixel of the drawing square.
    // Unchanged when the scale and the integer parts of the offsets are the same.
    void SetScaleAndOffset(double scale, double offsetX, double offsetY);
    void SetZoom(double zoom);

    // Draws the face of type through an active painter; nothing without one. Sets the zoom the
    // type is shown at and the shot radius its shots are scored with.
    void Draw(QPainter& painter, TargetType type);
    // The same on a printed page, u pixels per 1/200 of the page's shorter side: the chest
    // figure is drawn in outline there, every other face as on the screen.
    void DrawPrinted(QPainter& painter, TargetType type, double u);

    double scale() const { return scale_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    double zoom() const { return zoom_; }
    bool dirty() const { return dirty_; }
    double shotRadius() const { return shotRadius_; }
    // The ring numbers' font as last rebuilt by a drawing.
    const QFont& labelFont() const { return labelFont_; }

    double PixelsPerUnit() const { return zoom_ * scale_; }
    // Pixel of a point in target units (-100..+100 on the sheet), truncated as drawn.
    QPoint ToPixel(double u, double v) const;
    // Bounding box of a circle of radius r units around (u, v), at least one pixel across.
    QRect CircleBox(double u, double v, double r) const;

private:
    void RebuildTools();
    void DrawChestFigure(QPainter& p);
    void DrawSportTarget(QPainter& p);
    void DrawTargetNo8(QPainter& p);
    void DrawPicture(QPainter& p, TargetType type);
    void DrawPrintedChestFigure(QPainter& p, double u);

    // Helpers in sheet units, measured from the sheet's top-left corner (0..200).
    QPoint SheetPixel(double x, double y) const;
    QRect SheetBox(double x1, double y1, double x2, double y2) const;
    void Ring(QPainter& p, double r) const;
    void Label(QPainter& p, QPoint at, const QString& text) const;
    QPoint CentrePixel() const;

    double scale_ = 1.0;
    double offsetX_ = 0, offsetY_ = 0;
    double zoom_ = 1.0;
    bool dirty_ = true;
    double shotRadius_ = 2.5;

    QBrush greenBrush_, darkBrush_, whiteBrush_;
    QPen blackPen_, whitePen_, dashedPen_;
    QFont labelFont_;
    QColor textColor_;
};

}  // namespace qorw
