#pragma once
// Small pieces the dialogs build their forms from.
#include <QString>

class QLineEdit;
class QWidget;

namespace qorw {

// A narrow edit that takes digits only; name is its accessible name where no label captions it.
QLineEdit* DigitsEdit(QWidget* parent, const QString& text, const QString& name = QString());

}  // namespace qorw
