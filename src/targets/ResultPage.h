#pragma once
// The printed page of one shooter's result: the text block (shooter, group, date, exercise and
// figures), the row of circles with the score of every shot, the comment and the grade, a
// footer line, and the target face with the shot holes below the text. It draws on any paint
// device (a printer, a PDF writer, an image), so the record-and-print dialog, the archive
// browser and qorw-cli print the same page.
#include <QSize>

#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

class QPainter;

namespace qorw {

// Everything on the page is measured in u, the printer's pixels per 1/200 of the shorter side.
struct ResultPageLayout {
    double u = 0;
    int margin = 0;        // d = int(10 u)
    int textHeight = 0;    // label and value fonts: int(4 u)
    int footerHeight = 0;  // int(2.5 u)
    int line = 0;          // L = int(1.2 x the label font's text height)
    int valueX = 0;        // the value column
    int shotCircle = 0;    // b, the side of a circle of the shot row; 0 without planned shots
    double faceScale = 0;  // pixels per target unit of the printed face
    int faceTop = 0;       // y1 = d + 22.5 L
};

// The layout of a page whose printable area is `page` pixels, with the fonts measured on the
// painter's device.
ResultPageLayout LayOutResultPage(QPainter& painter, QSize page, const ExerciseDescription& exercise);

// Draws the page of `result` (its texts, figures and shots) for `exercise`, through an active
// painter whose device's printable area is `page` pixels. Sighting shots are not printed.
// shotsHeld: how many of the shots fired the shot list holds (an archive row keeps only the
// first 20 of a long series); the others get an empty circle and no hole. -1: all of them.
ResultPageLayout DrawResultPage(QPainter& painter, QSize page, const ExerciseDescription& exercise,
                                const ShooterResult& result, int shotsHeld = -1);

// The footer line.
extern const char* const kResultPageFooter;

}  // namespace qorw
