#pragma once
// The exercise description's defaults and its ".exc" file.
#include <string>

#include "config/ExerciseDescription.h"

namespace qorw {

// The copy of the description that the exercise editor changes; it always holds the last
// exercise loaded or edited. Start-up resets it with defaults.
extern ExerciseDescription g_workingDescription;

// withDefaults: every field to its default, the five placement flags to 0, the rectangles
// untouched. Without: all numbers, flags and texts zero or empty (a fresh exercise object).
void ResetExerciseDescription(ExerciseDescription& d, bool withDefaults);

// What the exercise object knows of its windows when it saves: a "Window" line is written for a
// position only when its placement flag is set and both its windows exist.
struct ExerciseWindows {
    bool targetWindow[kTargetPositions] = {};
    bool statisticWindow[kTargetPositions] = {};
    WindowRect targetRect[kTargetPositions];     // current rectangles in the main window's client area
    WindowRect statisticRect[kTargetPositions];
};

// "Window" lines are read with their edges within these (client coordinates, pixels).
constexpr int32_t kMaxWindowCoordinate = 8192;
constexpr int32_t kMaxWindowSize = 8192;

// Records path in exercisePath and in the LastExerciseName setting (even when the file cannot
// be opened), then reads the file over the defaults into d, loading the zeroing file it names.
// 0 read, 1 not opened (d unchanged).
int ReadExerciseFile(const std::string& path, ExerciseDescription& d, std::string& exercisePath);
// Records path as above and writes d: twenty lines, then the "Window" lines. 0 written, 1 not.
int WriteExerciseFile(const std::string& path, const ExerciseDescription& d, const ExerciseWindows& windows,
                      std::string& exercisePath);

// The file text WriteExerciseFile writes.
std::string FormatExerciseFile(const ExerciseDescription& d, const ExerciseWindows& windows);
// Applies one line as the reader does (loading the zeroing file of a "CalibrationFile" line).
void ApplyExerciseLine(const std::string& line, ExerciseDescription& d);

}  // namespace qorw
