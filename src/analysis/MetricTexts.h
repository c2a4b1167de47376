#pragma once
// The hold figures as Russian label and value texts, for the review panel, the printed analysis
// page and qorw-cli: one wording everywhere. A figure that could not be had reads "—".
#include <string>
#include <utility>
#include <vector>

#include "analysis/ShotMetrics.h"

namespace qorw {

using FigureLines = std::vector<std::pair<std::string, std::string>>;

FigureLines ShotFigureLines(const ShotMetrics& m);
// The group figures, then the means of the shot figures.
FigureLines SeriesFigureLines(const SeriesMetrics& s);
// "%.*f" in the C locale's form (a point for decimals), or "—" for NaN.
std::string FigureText(double v, int decimals);

}  // namespace qorw
