#include "targets/TracePainter.h"

#include <QPainter>
#include <QPen>

#include "targets/TargetFace.h"

namespace qorw {

TracePart PartOfTrace(int32_t tMs) {
    if (tMs > 0) return TracePart::followThrough;
    if (tMs > -kLastMomentMs) return TracePart::lastMoment;
    if (tMs > -kLastSecondMs) return TracePart::lastSecond;
    return TracePart::approach;
}

QColor TraceColour(TracePart part) {
    // Apart from each other and from the faces' black, white and green.
    switch (part) {
        case TracePart::approach: return QColor(120, 120, 255);
        case TracePart::lastSecond: return QColor(255, 170, 0);
        case TracePart::lastMoment: return QColor(230, 0, 0);
        case TracePart::followThrough: return QColor(0, 200, 220);
    }
    return Qt::black;
}

const char* TracePartName(TracePart part) {
    switch (part) {
        case TracePart::approach: return "подход";
        case TracePart::lastSecond: return "последняя секунда";
        case TracePart::lastMoment: return "последние 0,2 с";
        case TracePart::followThrough: return "сопровождение";
    }
    return "";
}

void DrawShotTrace(QPainter& painter, const TargetFace& face, const ShotTrace& trace, int32_t upToMs, double penWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen;
    pen.setWidthF(penWidth);
    pen.setCapStyle(Qt::RoundCap);
    const std::vector<AimSample>& p = trace.points;
    for (size_t i = 1; i < p.size() && p[i].tMs <= upToMs; ++i) {
        if (!p[i - 1].HasPosition() || !p[i].HasPosition()) continue;
        pen.setColor(TraceColour(PartOfTrace(p[i].tMs)));
        painter.setPen(pen);
        painter.drawLine(face.ToPixel(p[i - 1].x, p[i - 1].y), face.ToPixel(p[i].x, p[i].y));
    }
    painter.restore();
}

}  // namespace qorw
