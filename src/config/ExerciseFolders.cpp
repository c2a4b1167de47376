/*
 * Maps a category index onto its folder in the program folder's "Exercises", builds exercise and
 * comment paths there with names matched whatever their case, lists a category's exercise names
 * and reads the comment lines the list shows.
 */
#include "config/ExerciseFolders.h"

#include "config/ProgramFolder.h"
#include "config/TextFile.h"

namespace qorw {

namespace {
constexpr size_t kMaxListedNames = 1001;
}

const std::vector<std::string>& ExerciseCategories() {
    static const std::vector<std::string> categories = {
        "Упражнения пользователя",
        "Упражнения для экзаменов в DUZ",
    };
    return categories;
}

std::string ExerciseFolder(int category) {
    // Index 0 and any index out of range, negative or past the last category, give "Exercises/"
    // itself; index 1 gives "Exercises/Упражнения для экзаменов в DUZ/".
    if (category <= 0 || size_t(category) >= ExerciseCategories().size()) return ProgramPath("Exercises") + "/";
    return ProgramPath("Exercises/" + ExerciseCategories()[size_t(category)]) + "/";
}

std::string ExerciseFilePath(int category, const std::string& name) {
    return ResolveCaseInsensitive(ExerciseFolder(category), name + ".exc");
}

std::string ExerciseCommentPath(int category) {
    return ResolveCaseInsensitive(ExerciseFolder(category), "Comment.txt");
}

std::string ExerciseNameOfPath(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The suffix is cut only after a longer name, in any case: "a.EXC" gives "a", while ".exc"
    // alone stays whole.
    if (name.size() > 4 && FoldCase(name.substr(name.size() - 4)) == ".exc") name.resize(name.size() - 4);
    return name;
}

std::vector<std::string> ListExercises(int category) {
    return ListNames(ExerciseFolder(category), ".exc", kMaxListedNames);
}

std::vector<std::string> ShownCommentLines(int category) {
    const std::optional<std::string> text = ReadTextFile(ExerciseCommentPath(category));
    if (!text) return {};
    std::vector<std::string> lines = SplitLines(*text);
    // SplitLines counts a last line without its line end; the list never showed it.
    if (!text->empty() && text->back() != '\n') lines.pop_back();
    return lines;
}

}  // namespace qorw
