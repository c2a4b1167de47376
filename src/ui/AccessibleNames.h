#pragma once
// A screen reader, and any automation built on the accessibility tree, finds a control by its
// Russian caption: a button's own text, or for an edit, list or combo box the text of the
// label that names it (the label's buddy, so its mnemonic moves the focus there too).
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace qorw {

// The caption without its mnemonic marker.
QString PlainCaption(const QString& caption);
// Gives each button the accessible name of its text.
void NameAfterText(std::initializer_list<QAbstractButton*> buttons);
// Gives control the accessible name, and the edit box of an editable combo box too: that box
// has the focus while the user types, and a screen reader reads its name then.
void NameControl(QWidget* control, const QString& name);
// A label with the caption, naming `control`: its buddy, and its accessible name.
QLabel* CaptionLabel(const QString& caption, QWidget* control, QWidget* parent);

}  // namespace qorw
