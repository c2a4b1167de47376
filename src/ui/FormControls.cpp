/*
 * Builds a digits-only line edit, 50 to 70 pixels wide, that owns its validator. An empty text is
 * accepted because the pattern allows zero digits.
 */
#include "ui/FormControls.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace qorw {

QLineEdit* DigitsEdit(QWidget* parent, const QString& text, const QString& name) {
    auto* edit = new QLineEdit(text, parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMinimumWidth(50);
    edit->setMaximumWidth(70);
    edit->setAccessibleName(name);
    return edit;
}

}  // namespace qorw
