#pragma once
// The printed page that follows a result's page when the hold analysis is asked for: the
// series' figures, a table of each shot's figures, and a small picture of each shot's trace in
// its four colours. On any paint device, as the result's page.
#include <QSize>

#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

class QPainter;

namespace qorw {

// Draws the page through an active painter whose device's printable area is page pixels. The
// table and the pictures take the shots that fit (a series of up to 30 shots fits whole);
// shotsHeld as for DrawResultPage. Returns how many shots the pictures show.
int DrawAnalysisPage(QPainter& painter, QSize page, const ExerciseDescription& exercise, const ShooterResult& result,
                     int shotsHeld = -1);

extern const char* const kAnalysisPageTitle;

}  // namespace qorw
