#pragma once
// Small pieces the dialogs build their forms from.
class QLabel;
class QLineEdit;
class QWidget;

#include <QString>

namespace qorw {

// The label captions the control: it becomes the control's buddy, and its text (trimmed) the
// control's accessible name, so a screen reader and automation find the control by it.
void CaptionControl(QLabel* label, QWidget* control);
// A new label captioning the control, as above.
QLabel* CaptionLabel(QWidget* parent, const QString& text, QWidget* control);
// A narrow edit that takes digits only; name is its accessible name where no label captions it.
QLineEdit* DigitsEdit(QWidget* parent, const QString& text, const QString& name = QString());

}  // namespace qorw
