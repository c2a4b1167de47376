/*
 * Opens exercise files through Qt's file dialog with the "*.exc" filter, runs the settings dialog
 * over the global settings and the total shot count, and gives FrameDialogs its default modal,
 * printer and file dialogs.
 */
#include "config/FrameDialogs.h"

#include "config/Settings.h"
#include "config/SettingsDialog.h"
#include "config/TotalShots.h"
#include "targets/ResultPrinting.h"

namespace qorw {

namespace {
const char* const kExerciseFilter = "Exercise init file (*.exc)";
}

FileRequest ExerciseSaveRequest(const std::string& initialName, const std::string& folder) {
    // The list dialog's save goes through ChooseFileToSaveIn with this request too, so every
    // exercise save offers the same filter and "exc" suffix.
    return {true, kExerciseFilter, "exc", initialName, folder};
}

std::optional<std::string> QtFrameDialogs::OpenExerciseFile(QWidget* owner, const std::string& folder) {
    // Unlike the save request, no suffix is given and "*.exc" stands where the initial name goes.
    return ChooseFileWithQt(owner, {false, kExerciseFilter, "", "*.exc", folder});
}

std::optional<std::string> QtFrameDialogs::SaveExerciseFile(QWidget* owner, const std::string& initialName,
                                                            const std::string& folder) {
    return ChooseFileWithQt(owner, ExerciseSaveRequest(initialName, folder));
}

bool QtFrameDialogs::EditSettings(QWidget* owner) {
    CDialogSettings dialog(g_settings, g_totalShots.load(), owner);
    return dialog.exec() == QDialog::Accepted;
}

// The dialog's exec result is returned as it is, e.g. QDialog::Accepted.
int FrameDialogs::RunModal(QDialog& dialog) { return dialog.exec(); }

bool FrameDialogs::ChoosePrinter(QWidget* owner, QPrinter& printer) { return ShowPrintDialog(printer, owner); }

std::optional<std::string> FrameDialogs::ChooseFile(QWidget* owner, const FileRequest& request) {
    return ChooseFileWithQt(owner, request);
}

}  // namespace qorw
