/*
 * A non-modal start-up window that deletes itself when closed: the constructor draws the emblem,
 * sizes the dialog around its labels, centres it on the primary screen's free area and starts a
 * 1500 ms timer whose first tick closes it. SetText changes the progress line in between.
 */
#include "config/InitDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace qorw {

namespace {

// A small target with a hit: the console's own emblem.
QPixmap Emblem() {
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int ring = 0; ring < 4; ++ring) {
        // Four rings 11 px apart, radii 44, 33, 22 and 11, drawn largest first so each smaller
        // circle covers the middle of the one before; the inner two are filled black.
        const int r = 44 - ring * 11;
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(ring >= 2 ? Qt::black : Qt::white);
        p.drawEllipse(QPoint(48, 48), r, r);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QPoint(54, 42), 5, 5);
    return pixmap;
}

}  // namespace

CDialogInit::CDialogInit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Wait for init process..."));
    setWindowTitle(QStringLiteral("Qorw"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(Emblem());
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto* contact = new QLabel(QStringLiteral("Qorw — пульт инструктора стрелкового тренажера"), this);
    contact->setAlignment(Qt::AlignCenter);
    layout->addWidget(contact);
    text_ = new QLabel(this);
    text_->setAlignment(Qt::AlignCenter);
    text_->setMinimumWidth(420);
    text_->setWordWrap(true);
    layout->addWidget(text_);
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    timer_ = startTimer(1500);
}

void CDialogInit::SetText(const QString& text) {
    text_->setText(text);
    adjustSize();
    repaint();
}

QString CDialogInit::Text() const { return text_->text(); }

void CDialogInit::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_) return QDialog::timerEvent(event);
    // The timer is killed at its first tick, so the dialog closes once, and WA_DeleteOnClose then
    // frees it.
    killTimer(timer_);
    timer_ = 0;
    close();
}

}  // namespace qorw
