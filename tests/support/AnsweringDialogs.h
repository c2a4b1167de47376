#pragma once
// Answers the main frame's dialogs as an instructor would: the exercise file to open or save,
// other file dialogs from queued answers, a command's own dialog handed to `modal` (which fills
// it in and closes it), and the print dialog printing into the PDF file `pdf`.
#include <QDialog>
#include <QPrinter>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/ExerciseEditorDialog.h"
#include "config/ExerciseFile.h"
#include "config/FrameDialogs.h"

namespace qorw::test {

struct AnsweringDialogs : FrameDialogs {
    std::optional<std::string> OpenExerciseFile(QWidget*, const std::string& folder) override {
        openFolder = folder;
        return exercise;
    }
    std::optional<std::string> SaveExerciseFile(QWidget*, const std::string& initialName,
                                                const std::string& folder) override {
        saveInitial = initialName;
        saveFolder = folder;
        ++saveAsked;
        return saveAnswer;
    }
    bool EditSettings(QWidget*) override { return false; }
    int RunModal(QDialog& dialog) override {
        ++opened;
        return modal ? modal(dialog) : QDialog::Rejected;
    }
    bool ChoosePrinter(QWidget* owner, QPrinter& printer) override {
        printOwner = owner;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    }
    std::optional<std::string> ChooseFile(QWidget*, const FileRequest& request) override {
        requests.push_back(request);
        if (fileAnswers.empty()) return std::nullopt;
        const std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    std::optional<std::string> exercise;    // the exercise file to open
    std::optional<std::string> saveAnswer;  // where to save an exercise
    std::deque<std::optional<std::string>> fileAnswers;
    std::function<int(QDialog&)> modal;
    std::string pdf;
    QWidget* printOwner = nullptr;  // the window the print dialog was asked over

    int opened = 0;
    std::string openFolder, saveInitial, saveFolder;
    int saveAsked = 0;
    std::vector<FileRequest> requests;
};

// The exercise editor answered: the user's change made to the working description, then "Сохранить
// и выйти" (ok) or "Отмена". Any other dialog is cancelled.
inline std::function<int(QDialog&)> EditorAnswer(std::function<void(ExerciseDescription&)> change, bool ok = true) {
    return [change = std::move(change), ok](QDialog& dialog) {
        if (!qobject_cast<CDialogNewExec*>(&dialog)) return int(QDialog::Rejected);
        if (change) change(g_workingDescription);
        return int(ok ? QDialog::Accepted : QDialog::Rejected);
    };
}

}  // namespace qorw::test
