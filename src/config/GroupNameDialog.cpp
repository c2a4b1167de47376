/*
 * Asks for one name in a modal window: the constructor builds a caption, a line edit and a default
 * OK button that accepts, and Ask runs it with exec, turning anything but acceptance into an empty
 * optional, else the edit's text.
 */
#include "config/GroupNameDialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/AccessibleNames.h"

namespace qorw {

CDialogGroupName::CDialogGroupName(const QString& prompt, QWidget* parent) : QDialog(parent) {
    setWindowTitle(prompt);
    edit = new QLineEdit(this);
    // The edit has no label of its own: the prompt in the caption names it.
    edit->setAccessibleName(prompt);
    edit->setMinimumWidth(320);
    ok = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK also answers Enter typed in the edit.
    ok->setDefault(true);
    NameAfterText({ok});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    edit->setFocus();
}

QString CDialogGroupName::Text() const { return edit->text(); }

std::optional<QString> CDialogGroupName::Ask(QWidget* parent, const QString& prompt) {
    CDialogGroupName dialog(prompt, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Text();
}

}  // namespace qorw
