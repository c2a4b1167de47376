#include "config/FrameDialogs.h"

#include <QFileDialog>

#include "config/Settings.h"
#include "config/SettingsDialog.h"
#include "config/TotalShots.h"
#include "targets/ResultPrinting.h"

namespace qorw {

namespace {
const QString kExerciseFilter = QStringLiteral("Exercise init file (*.exc)");
}

std::optional<std::string> QtFrameDialogs::OpenExerciseFile(QWidget* owner, const std::string& folder) {
    QFileDialog dialog(owner, QString(), QString::fromStdString(folder), kExerciseFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(QStringLiteral("*.exc"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtFrameDialogs::SaveExerciseFile(QWidget* owner, const std::string& initialName,
                                                            const std::string& folder) {
    QFileDialog dialog(owner, QString(), QString::fromStdString(folder), kExerciseFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("exc"));
    dialog.selectFile(QString::fromStdString(initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

bool QtFrameDialogs::EditSettings(QWidget* owner) {
    CDialogSettings dialog(g_settings, g_totalShots.load(), owner);
    return dialog.exec() == QDialog::Accepted;
}

int FrameDialogs::RunModal(QDialog& dialog) { return dialog.exec(); }

bool FrameDialogs::ChoosePrinter(QWidget* owner, QPrinter& printer) { return ShowPrintDialog(printer, owner); }

}  // namespace qorw
