#pragma once
// The dialogs the main frame's commands open, behind one small interface so that tests answer
// them without blocking. The console uses the Qt file dialogs and the settings dialog.
#include <optional>
#include <string>

#include "ui/FileChooser.h"

class QWidget;

namespace qorw {

class FrameDialogs : public FileChooser {
public:
    virtual ~FrameDialogs() = default;
    // Full path of the chosen exercise file, or nothing on cancel.
    virtual std::optional<std::string> OpenExerciseFile(QWidget* owner, const std::string& folder) = 0;
    virtual std::optional<std::string> SaveExerciseFile(QWidget* owner, const std::string& initialName,
                                                        const std::string& folder) = 0;
    // The settings dialog over the global settings; true on "Сохранить".
    virtual bool EditSettings(QWidget* owner) = 0;

    // A stand-in that does not answer the dialogs below cancels them.
    // Any other file dialog (programmes, ...).
    std::optional<std::string> ChooseFile(QWidget*, const FileRequest&) override { return std::nullopt; }
    // The exercise editor over the working description; true on "Сохранить и выйти".
    virtual bool EditExercise(QWidget*) { return false; }
    // The active-target list, modal.
    virtual void ShowActiveTargets(QWidget*) {}
};

// The Qt file dialogs (filter "Exercise init file (*.exc)") and CDialogSettings.
class QtFrameDialogs : public FrameDialogs {
public:
    std::optional<std::string> OpenExerciseFile(QWidget* owner, const std::string& folder) override;
    std::optional<std::string> SaveExerciseFile(QWidget* owner, const std::string& initialName,
                                                const std::string& folder) override;
    bool EditSettings(QWidget* owner) override;
    std::optional<std::string> ChooseFile(QWidget* owner, const FileRequest& request) override;
    bool EditExercise(QWidget* owner) override;
    void ShowActiveTargets(QWidget* owner) override;
};

}  // namespace qorw
