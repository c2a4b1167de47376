/*
 * Shows a repeat-series countdown above a hint to press Esc, both centred, in two fonts scaled to
 * the window's width. Render draws both lines into a kept picture, sets the accessible description
 * and records the seconds it shows. paintEvent only copies that picture. SetSeconds renders only
 * when the value changes, and a resize rebuilds the fonts and renders the last value again.
 */
#include "targets/RepeatExecWindow.h"

#include <QFontMetrics>
#include <QPainter>

#include "targets/WindowColours.h"
#include "ui/FontMapping.h"

namespace qorw {

CRepeatExecWindow::CRepeatExecWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(" ");
    // Drawn by hand: a screen reader gets the window's purpose and, as its description, the texts.
    setAccessibleName(QStringLiteral("Повтор серии"));
    // paintEvent covers every pixel, with the picture or a fill, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(500, 200);
    MakeFonts();
    if (parent) {
        // Centred over the main window (menu bar and status bar included), not over the parent.
        const QWidget* main = parent->window();
        // The main window's centre is mapped into the parent's coordinates, where move places this
        // widget.
        const QPoint centre = parent->mapFrom(main, QPoint(main->width() / 2, main->height() / 2));
        move(centre - QPoint(width() / 2, height() / 2));
    }
    raise();
}

QString CRepeatExecWindow::CountdownText(int seconds) {
    return QString::asprintf("Повтор серии через %i секунд(ы)", seconds);
}

QString CRepeatExecWindow::HintText() { return QStringLiteral("Для выхода нажмите клавишу <ESC>"); }

void CRepeatExecWindow::MakeFonts() {
    const int w = width();
    // Example: width 500 gives a bold size of 26 and a normal size of 17.
    boldFont_ = CellHeightFont("MS Sans Serif", w / 20 + 1, 700);
    normalFont_ = CellHeightFont("MS Sans Serif", w / 30 + 1, 400);
}

void CRepeatExecWindow::resizeEvent(QResizeEvent*) {
    MakeFonts();
    if (painted_ >= 0) Render(painted_);
}

void CRepeatExecWindow::SetSeconds(int seconds) {
    if (seconds == painted_) return;
    Render(seconds);
    update();
}

void CRepeatExecWindow::Render(int seconds) {
    // Rebuilt at the current size on every render, so after a resize it still covers the whole
    // window.
    picture_ = QImage(size(), QImage::Format_RGB32);
    picture_.fill(WindowColour());
    QPainter painter(&picture_);
    painter.setPen(WindowTextColour());
    // The bold line ends at the middle. The hint starts one normal line below it, leaving a gap of
    // that height. With height 200, the middle is 100.
    const int half = height() / 2;
    const auto writeCentred = [&](const QFont& font, const QString& text, int top) {
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int x = (width() - metrics.horizontalAdvance(text)) / 2;
        painter.drawText(x, top + metrics.ascent(), text);
        return metrics.height();
    };
    const int boldHeight = QFontMetrics(boldFont_).height();
    writeCentred(boldFont_, CountdownText(seconds), half - boldHeight);
    const int normalHeight = QFontMetrics(normalFont_).height();
    writeCentred(normalFont_, HintText(), half + normalHeight);
    setAccessibleDescription(CountdownText(seconds) + ". " + HintText());
    painted_ = seconds;
    ++renders_;
}

void CRepeatExecWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), WindowColour());
    } else {
        painter.drawImage(0, 0, picture_);
    }
}

}  // namespace qorw
