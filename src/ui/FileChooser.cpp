#include "ui/FileChooser.h"

#include <QFileDialog>

namespace qorw {

std::optional<std::string> ChooseFileWithQt(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(owner, QString(), QString::fromStdString(request.folder), QString::fromStdString(request.filter));
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.defaultSuffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    dialog.selectFile(QString::fromStdString(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace qorw
