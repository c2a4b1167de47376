#pragma once
// The dialogs the main frame's commands open, behind one small interface so that tests answer
// them without blocking. The console uses the Qt file dialogs and the settings dialog.
#include <optional>
#include <string>

class QPrinter;
class QWidget;

namespace qorw {

class FrameDialogs {
public:
    virtual ~FrameDialogs() = default;
    // Full path of the chosen exercise file, or nothing on cancel.
    virtual std::optional<std::string> OpenExerciseFile(QWidget* owner, const std::string& folder) = 0;
    virtual std::optional<std::string> SaveExerciseFile(QWidget* owner, const std::string& initialName,
                                                        const std::string& folder) = 0;
    // The settings dialog over the global settings; true on "Сохранить".
    virtual bool EditSettings(QWidget* owner) = 0;
    // The print dialog: the system's printers or a PDF file. True to print on `printer` as set
    // up there; a caller that cannot ask cancels.
    virtual bool ChoosePrinter(QWidget* owner, QPrinter& printer) { return false; }
};

// The Qt file dialogs (filter "Exercise init file (*.exc)") and CDialogSettings.
class QtFrameDialogs : public FrameDialogs {
public:
    std::optional<std::string> OpenExerciseFile(QWidget* owner, const std::string& folder) override;
    std::optional<std::string> SaveExerciseFile(QWidget* owner, const std::string& initialName,
                                                const std::string& folder) override;
    bool EditSettings(QWidget* owner) override;
    bool ChoosePrinter(QWidget* owner, QPrinter& printer) override;
};

}  // namespace qorw
