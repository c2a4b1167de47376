#pragma once
// The main frame's dialogs answered as a user would have answered them: file dialogs from
// queued answers, the exercise editor and the programme list by callbacks.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/ExerciseFile.h"
#include "config/FrameDialogs.h"

namespace qorw::test {

struct AnsweringDialogs : FrameDialogs {
    std::optional<std::string> OpenExerciseFile(QWidget*, const std::string& folder) override {
        openFolder = folder;
        return openAnswer;
    }
    std::optional<std::string> SaveExerciseFile(QWidget*, const std::string& initialName,
                                                const std::string& folder) override {
        saveInitial = initialName;
        saveFolder = folder;
        ++saveAsked;
        return saveAnswer;
    }
    bool EditSettings(QWidget*) override { return false; }
    std::optional<std::string> ChooseFile(QWidget*, const FileRequest& request) override {
        requests.push_back(request);
        if (fileAnswers.empty()) return std::nullopt;
        const std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    // The editor: the user changes the working description with `edit` and leaves with
    // `editAnswer`.
    bool EditExercise(QWidget*) override {
        ++editorOpened;
        if (edit) edit(g_workingDescription);
        return editAnswer;
    }
    void ShowActiveTargets(QWidget*) override {
        ++programmeListOpened;
        if (programmeList) programmeList();
    }

    std::optional<std::string> openAnswer, saveAnswer;
    std::deque<std::optional<std::string>> fileAnswers;
    std::function<void(ExerciseDescription&)> edit;
    bool editAnswer = true;
    std::function<void()> programmeList;

    std::string openFolder, saveInitial, saveFolder;
    int saveAsked = 0;
    std::vector<FileRequest> requests;
    int editorOpened = 0;
    int programmeListOpened = 0;
};

}  // namespace qorw::test
