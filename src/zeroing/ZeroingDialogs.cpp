/*
 * Gives the default, blocking answers of ZeroingDialogs: a Qt save dialog for a zeroing file, and
 * a plain exec for any other modal dialog.
 */
#include "zeroing/ZeroingDialogs.h"

#include <QDialog>
#include <QFileDialog>

namespace qorw {

std::optional<std::string> ZeroingDialogs::SaveZeroingFile(QWidget* owner, const std::string& initialName,
                                                           const std::string& folder) {
    QFileDialog dialog(owner, QString(), QString::fromStdString(folder), QStringLiteral("Файлы пристрелки (*.pr)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pr"));
    dialog.selectFile(QString::fromStdString(initialName));
    // A cancelled dialog, or an accepted one with no file selected, gives nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

int ZeroingDialogs::RunModal(QDialog& dialog) { return dialog.exec(); }

}  // namespace qorw
