#include "config/ExerciseFolders.h"

#include "config/ProgramFolder.h"

namespace qorw {

namespace {
constexpr size_t kMaxListedNames = 100;
}

const std::vector<std::string>& ExerciseCategories() {
    static const std::vector<std::string> categories = {
        "Упражнения пользователя",
        "Упражнения для экзаменов в DUZ",
    };
    return categories;
}

std::string ExerciseFolder(int category) {
    if (category <= 0 || size_t(category) >= ExerciseCategories().size()) return ProgramPath("Exercises") + "/";
    return ProgramPath("Exercises/" + ExerciseCategories()[size_t(category)]) + "/";
}

std::string ExerciseFilePath(int category, const std::string& name) {
    return ResolveCaseInsensitive(ExerciseFolder(category), name + ".exc");
}

std::string ExerciseCommentPath(int category) {
    return ResolveCaseInsensitive(ExerciseFolder(category), "Comment.txt");
}

std::vector<std::string> ListExercises(int category) {
    std::vector<std::string> names;
    for (const std::string& file : ListFiles(ExerciseFolder(category), ".exc")) {
        if (names.size() == kMaxListedNames) break;
        names.push_back(file.substr(0, file.size() - 4));
    }
    return names;
}

}  // namespace qorw
