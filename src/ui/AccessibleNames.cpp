/*
 * Turns visible captions into accessible names. The mnemonic ampersand is stripped, and a button
 * is named by its own text. A caption label becomes its control's buddy and names it, including
 * the line edit inside an editable combo box.
 */
#include "ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qorw {

QString PlainCaption(const QString& caption) {
    QString plain = caption;
    // An escaped "&&" survives as one literal "&": "R&&D &Go" gives "R&D Go".
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return plain;
}

void NameAfterText(std::initializer_list<QAbstractButton*> buttons) {
    for (QAbstractButton* b : buttons) b->setAccessibleName(PlainCaption(b->text()));
}

void NameControl(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(name);
}

QLabel* CaptionLabel(const QString& caption, QWidget* control, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(control);
    NameControl(control, PlainCaption(caption));
    return label;
}

}  // namespace qorw
