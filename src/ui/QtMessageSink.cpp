/*
 * Maps a platform Message onto a modal QMessageBox: the icon and button set are translated, the
 * Yes, No and Cancel captions are replaced, and the clicked button is mapped back to MsgAnswer.
 * Show decides whether to run that box now or post it to the GUI thread.
 */
#include "ui/QtMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace qorw {

namespace {
MsgAnswer ShowOnGuiThread(const Message& m) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(m.caption));
    box.setText(QString::fromStdString(m.text));
    switch (m.icon) {
        case MsgIcon::Info: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        // None leaves the box without an icon.
        case MsgIcon::None: break;
    }
    switch (m.buttons) {
        case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    const std::pair<QMessageBox::StandardButton, const char*> russian[] = {
        {QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"}, {QMessageBox::Cancel, "Отмена"}};
    // box.button gives null for a button that is not in the set, so only the buttons shown are
    // relabelled.
    for (auto [which, text] : russian)
        if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(text));
    switch (box.exec()) {
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        // Ok and any other result come back as Ok.
        default: return MsgAnswer::Ok;
    }
}
}  // namespace

MsgAnswer QtMessageSink::Show(const Message& message) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no GUI thread to show anything on.
    if (!app) return DefaultAnswer(message.buttons);
    if (QThread::currentThread() == app->thread()) return ShowOnGuiThread(message);
    // A worker (the reader, a shooter thread) never waits for the box: the GUI thread may at
    // this moment be waiting for that worker to end. It posts the box and goes on.
    QMetaObject::invokeMethod(app, [message] { ShowOnGuiThread(message); }, Qt::QueuedConnection);
    return DefaultAnswer(message.buttons);
}

}  // namespace qorw
