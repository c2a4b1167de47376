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
// table takes a row per shot while a row of pictures still fits below it (47 rows on a portrait
// A4 page: a series of 30 fits whole); the pictures, six a row, take the rows left below the
// table (18 after a table of 30 on A4: the later shots have no picture). shotsHeld as for
// DrawResultPage. Returns how many shots the pictures show.
int DrawAnalysisPage(QPainter& painter, QSize page, const ExerciseDescription& exercise, const ShooterResult& result,
                     int shotsHeld = -1);

extern const char* const kAnalysisPageTitle;

}  // namespace qorw
