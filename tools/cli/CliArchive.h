#pragma once
// One stored result of the archive, for the commands that show or print it.
#include <string>

#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

namespace qorw::cli {

// Decodes the row whose Code is codeText into exercise and result; shotsHeld is how many shots
// the row keeps. 0, or the exit status with its message already given (2 bad code, 1 no such
// row or no archive).
// The help line of "archive print", which qorw-cli and qorw-cli-print both show.
constexpr const char* kArchivePrintUsage =
    "archive print CODE --pdf ФАЙЛ [--analysis]   запись архива на странице A4 в PDF, как при печати; "
    "с --analysis и страница анализа выстрелов";

int FetchStoredResult(const std::string& codeText, ExerciseDescription& exercise, ShooterResult& result,
                      int& shotsHeld);

}  // namespace qorw::cli
