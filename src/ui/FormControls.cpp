#include "ui/FormControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace qorw {

void CaptionControl(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    control->setAccessibleName(label->text().trimmed());
}

QLabel* CaptionLabel(QWidget* parent, const QString& text, QWidget* control) {
    auto* label = new QLabel(text, parent);
    CaptionControl(label, control);
    return label;
}

QLineEdit* DigitsEdit(QWidget* parent, const QString& text, const QString& name) {
    auto* edit = new QLineEdit(text, parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMinimumWidth(50);
    edit->setMaximumWidth(70);
    edit->setAccessibleName(name);
    return edit;
}

}  // namespace qorw
