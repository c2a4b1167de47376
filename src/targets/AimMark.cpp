#include "targets/AimMark.h"

#include <QPainter>

namespace qorw {
namespace {

QImage MakeAimMark(const QColor& colour) {
    QImage image(kAimMarkSize, kAimMarkSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    const int c = kAimMarkSize / 2;  // 15: the centre pixel
    painter.drawEllipse(QPoint(c, c), 15, 15);
    painter.drawEllipse(QPoint(c, c), 4, 4);
    // The cross runs through the centre: where its lines meet is the aim point.
    painter.drawLine(c, 0, c, kAimMarkSize - 1);
    painter.drawLine(0, c, kAimMarkSize - 1, c);
    return image;
}

}  // namespace

const QImage& AimMarkPicture(int shooter) {
    // Exclusive-or with white inverts whatever lies below; the second shooter's yellow turns a
    // white sheet blue and the green figure red, so the two marks never look alike.
    static const QImage first = MakeAimMark(QColor(255, 255, 255));
    static const QImage second = MakeAimMark(QColor(255, 255, 0));
    return shooter == 1 ? second : first;
}

}  // namespace qorw
