#pragma once
// The description of an exercise as the exercise list shows it: a label and a value per line.
#include <string>
#include <utility>
#include <vector>

#include "config/ExerciseDescription.h"

namespace qorw {

using DescriptionLine = std::pair<std::string, std::string>;  // label, value

// "Название" with name first, then one line per field in the list's order.
std::vector<DescriptionLine> DescribeExercise(const std::string& name, const ExerciseDescription& d);
// The same as plain text: "label: value\n" per line.
std::string ExerciseDescriptionText(const std::string& name, const ExerciseDescription& d);

}  // namespace qorw
