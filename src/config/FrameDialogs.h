#pragma once
// The dialogs the main frame's commands open, behind one small interface so that tests answer
// them without blocking. The console uses the Qt file dialogs and the settings dialog.
#include <optional>
#include <string>

#include "ui/FileChooser.h"
#include "zeroing/ZeroingDialogs.h"

class QDialog;
class QPrinter;
class QWidget;

namespace qorw {

// The zeroing dialog's own (save dialog, coefficient editor) come with ZeroingDialogs; any
// other file dialog with FileChooser.
class FrameDialogs : public ZeroingDialogs, public FileChooser {
public:
    virtual ~FrameDialogs() = default;
    // Full path of the chosen exercise file, or nothing on cancel.
    virtual std::optional<std::string> OpenExerciseFile(QWidget* owner, const std::string& folder) = 0;
    virtual std::optional<std::string> SaveExerciseFile(QWidget* owner, const std::string& initialName,
                                                        const std::string& folder) = 0;
    // The settings dialog over the global settings; true on "Сохранить".
    virtual bool EditSettings(QWidget* owner) = 0;
    // A command's own modal dialog (review, record and print, groups): its result code.
    virtual int RunModal(QDialog& dialog);
    // Qt's print dialog for a result's page; false on cancel.
    virtual bool ChoosePrinter(QWidget* owner, QPrinter& printer);
    // Any other file dialog (programmes, ...): Qt's file dialog.
    std::optional<std::string> ChooseFile(QWidget* owner, const FileRequest& request) override;
};

// The save dialog's request for an exercise file (filter "Exercise init file (*.exc)").
FileRequest ExerciseSaveRequest(const std::string& initialName, const std::string& folder);

// The Qt file dialogs for exercise files and CDialogSettings.
class QtFrameDialogs : public FrameDialogs {
public:
    std::optional<std::string> OpenExerciseFile(QWidget* owner, const std::string& folder) override;
    std::optional<std::string> SaveExerciseFile(QWidget* owner, const std::string& initialName,
                                                const std::string& folder) override;
    bool EditSettings(QWidget* owner) override;
};

}  // namespace qorw
