#pragma once
// Where exercise files live: the folder "Exercises" in the program folder is the first
// category, every other category is a sub-folder of it named by the category's text.
#include <string>
#include <vector>

namespace qorw {

// The categories in the order the exercise list offers them.
const std::vector<std::string>& ExerciseCategories();

// Folder of a category, ending in '/'; the first category for an index out of range.
std::string ExerciseFolder(int category);
std::string ExerciseFilePath(int category, const std::string& name);  // name without ".exc"
std::string ExerciseCommentPath(int category);                         // its "Comment.txt"
// Names without ".exc" of the exercises of a category, sorted, at most 100.
std::vector<std::string> ListExercises(int category);

}  // namespace qorw
