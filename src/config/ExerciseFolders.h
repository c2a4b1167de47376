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
// The name the list shows for an exercise file: its file name less ".exc".
std::string ExerciseNameOfPath(const std::string& path);
// Names without ".exc" of the exercises of a category, in byte order, at most 1001.
std::vector<std::string> ListExercises(int category);
// The lines of a category's "Comment.txt" that the list shows: every line that ends in a line
// end (a last line without one is not shown). Empty when the file is missing.
std::vector<std::string> ShownCommentLines(int category);

}  // namespace qorw
