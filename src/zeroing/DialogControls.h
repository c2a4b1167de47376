#pragma once
// Controls of the zeroing dialogs that carry their caption as their accessible name, so that a
// screen reader and automation find each by its Russian text.
#include <QLabel>
#include <QPushButton>

#include "ui/AccessibleNames.h"

namespace qorw {

// Never the dialog's default: Space and Return belong to the zeroing series.
inline QPushButton* CaptionedButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAccessibleName(caption);
    button->setAutoDefault(false);
    return button;
}

// A label naming an edit box or a list: the box takes the label's text as its name.
inline QLabel* BuddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    NameControl(buddy, caption);
    return label;
}

}  // namespace qorw
