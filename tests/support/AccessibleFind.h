#pragma once
// Finds the controls of a window the way a screen reader names them: by the accessible name
// Qt gives each one (a button's or box's text, an edit's or list's caption). On Linux Qt
// reports a drop-down list's current text as its name and its caption as a label relation,
// so a drop-down list is found by the name it was given.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QWidget>
#include <stdexcept>

namespace qorw::test {

inline QString AccessibleName(QWidget* w) {
    if (qobject_cast<QComboBox*>(w)) return w->accessibleName();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The one control of type W in root's window with that name; the test fails when there is
// not exactly one. Controls of other windows (a child dialog's) do not count.
template <class W>
W* Named(QWidget* root, const QString& name) {
    W* found = nullptr;
    int count = 0;
    for (W* w : root->findChildren<W*>())
        if (w->window() == root->window() && AccessibleName(w) == name) {
            found = w;
            ++count;
        }
    EXPECT_EQ(count, 1) << "controls named \"" << name.toStdString() << "\"";
    if (!found) throw std::runtime_error("no control named " + name.toStdString());
    return found;
}

// Every control a user works with carries a name.
inline QStringList UnnamedControls(QWidget* root) {
    QStringList unnamed;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w) ||
                             qobject_cast<QTextEdit*>(w);
        // A combo box's own line edit and list are parts of it.
        if (control && !qobject_cast<QComboBox*>(w->parentWidget()) && AccessibleName(w).trimmed().isEmpty())
            unnamed << QString::fromLatin1(w->metaObject()->className());
    }
    return unnamed;
}

}  // namespace qorw::test
