#pragma once
// A shooter's progress over time: every stored series of one name, oldest first, with its sum
// and the series mean of one chosen hold figure (from the traces stored beside the row, when
// there are any). No Qt: the browser's chart and tests read it alike.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/ShotMetrics.h"

namespace qorw {

class ArchiveDatabase;

struct ProgressPoint {
    int64_t code = 0;
    double day = 0;         // days since 1970-01-01 of the stored date and time (fractions: the hour)
    std::string dateText;   // as stored
    double sum = 0;
    double figure = kNoFigure;  // the chosen figure's series mean; NaN without traces
};

struct ProgressFigure {
    const char* label;  // Russian, for the chart and its chooser
    double ShotMetrics::*field;
};
// The per-shot figures a chart can follow.
const std::vector<ProgressFigure>& ProgressFigures();

// Days since 1970 of "%d.%m.%y   %H:%M:%S" (years 70..99 are 19xx); NaN for a text that is not one.
double DayOfStoredDate(const std::string& text);

// The series stored under name (matched whole, as the browser's search does), oldest first; the
// traces are read from file (none when it is empty). False when the archive could not be read (error says why).
bool LoadShooterProgress(ArchiveDatabase& db, const std::string& file, const std::string& name, int figure,
                         std::vector<ProgressPoint>& out, std::string& error);

}  // namespace qorw
