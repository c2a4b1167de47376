#include "config/FrameDialogs.h"

#include "active/ActiveTargetsListDialog.h"
#include "config/ExerciseEditorDialog.h"
#include "config/Settings.h"
#include "config/SettingsDialog.h"
#include "config/TotalShots.h"

namespace qorw {

namespace {
const char* const kExerciseFilter = "Exercise init file (*.exc)";
}

std::optional<std::string> QtFrameDialogs::OpenExerciseFile(QWidget* owner, const std::string& folder) {
    return ChooseFileWithQt(owner, {false, kExerciseFilter, "", "*.exc", folder});
}

std::optional<std::string> QtFrameDialogs::SaveExerciseFile(QWidget* owner, const std::string& initialName,
                                                            const std::string& folder) {
    return ChooseFileWithQt(owner, {true, kExerciseFilter, "exc", initialName, folder});
}

bool QtFrameDialogs::EditSettings(QWidget* owner) {
    CDialogSettings dialog(g_settings, g_totalShots.load(), owner);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<std::string> QtFrameDialogs::ChooseFile(QWidget* owner, const FileRequest& request) {
    return ChooseFileWithQt(owner, request);
}

bool QtFrameDialogs::EditExercise(QWidget* owner) {
    CDialogNewExec editor(*this, owner);
    return editor.exec() == QDialog::Accepted;
}

void QtFrameDialogs::ShowActiveTargets(QWidget* owner) {
    CDialogActiveTargetsList list(*this, owner);
    list.exec();
}

}  // namespace qorw
