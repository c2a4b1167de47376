// qorw-cli exercise show FILE
#include <cstdio>

#include "CliCommand.h"
#include "config/ExerciseDescriptionText.h"
#include "config/ExerciseFile.h"
#include "config/ExerciseFolders.h"

namespace qorw::cli {

namespace {

int RunExerciseShow(Args args) {
    if (args.size() != 1) return UsageError("укажите один файл упражнения");
    const std::string& path = args[0];
    ExerciseDescription d;
    // The description is set to its reset state before the file is read into it.
    ResetExerciseDescription(d, true);
    std::string exercisePath;
    // Any nonzero status from the reader counts as a failure to read the file.
    if (ReadExerciseFile(path, d, exercisePath) != 0) {
        std::fprintf(stderr, "qorw-cli: не удается прочитать файл упражнения %s\n", path.c_str());
        return 1;
    }
    // The exercise name shown is taken from the file path, not from the file's contents.
    std::fputs(ExerciseDescriptionText(ExerciseNameOfPath(path), d).c_str(), stdout);
    return 0;
}

const CliRegistrar show({"exercise show", "exercise show ФАЙЛ               описание упражнения", RunExerciseShow});

}  // namespace

}  // namespace qorw::cli
