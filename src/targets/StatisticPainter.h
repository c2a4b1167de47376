#pragma once
// Draws a shooter's figures into the statistics window's image, in one of its display modes.
// Everything is laid out on the row height R, so the picture scales with the window.
#include <QFont>
#include <QPainter>
#include <QString>
#include <vector>

#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"
#include "targets/StatisticView.h"

namespace qorw {

struct SignalScale {
    int maximum = 16000;
    int low = 2400;
    int high = 14400;
};

// Fonts of one row height; rebuilt on every resize.
struct StatisticFonts {
    explicit StatisticFonts(int rowHeight = 1);
    QFont label, value, sighting, miss;
};

// The seven texts, in the order the window keeps them.
struct StatisticTexts {
    QString header = QStringLiteral("Произведен выстрел N   ");
    QString firstShot = QStringLiteral("Первый выстрел, сек.");
    QString shootingTime = QStringLiteral("Время стрельбы, сек.");
    QString shotResult = QStringLiteral("Результат выстрела");
    QString sum = QStringLiteral("Сумма");
    QString average = QStringLiteral("Средний результат");
    QString link = QStringLiteral("Уровень сигнала");
};

// What one drawing needs besides the figures.
struct StatisticLayout {
    StatisticMode mode = StatisticMode::Normal;
    int rowHeight = 1;
    int width = 1;  // client width
    const StatisticFonts* fonts = nullptr;
    const StatisticTexts* texts = nullptr;
    const ExerciseDescription* exercise = nullptr;
    SignalScale scale;
    int linkStatus = 0;
    // Of the shots fired, how many the figures hold a score of (an archive row keeps only the
    // first ones of a long series): the others stay blank, as on paper. -1: every one.
    int shotsHeld = -1;
};

// Row height of a client area: a twelfth of the height, or of width / aspect when that is less.
int StatisticRowHeight(int clientWidth, int clientHeight, double aspect);

// Shooting time, or the time left when the exercise has a limit (never below zero).
double ClockValue(const ShooterResult& result, const ExerciseDescription& exercise);

// "%0.1lf" of the average, or the sum with "%2d" before the first shot.
QString AverageText(double total, int shots);

// The clock as the first column writes it in the layout's mode (empty where no clock is
// written); `twoShooters` is the table of ShowTwoShooters.
QString ClockText(const StatisticLayout& layout, const ShooterResult& result, bool twoShooters);
// The seconds that text is written from (NaN where no clock is written). Its one decimal
// changes only when these seconds come within half a tenth of another tenth.
double ClockSeconds(const StatisticLayout& layout, const ShooterResult& result, bool twoShooters);

// True when a drawing of `a` and one of `b` write the same texts, strip and miss display: every
// figure but the elapsed time (see ClockText) and the signal levels (see the level bars).
bool SameFigures(const ShooterResult& a, const ShooterResult& b);

// A text as drawn, at the top-left of its cell.
struct ShownText {
    int x, y;
    QString text;
};
// The texts of a drawing as a person reads them: row by row from the top, left to right, the
// texts of one row joined by a blank, rows by line ends.
QString ReadingOrder(std::vector<ShownText> texts);

class StatisticPainter {
public:
    // With `shown`, every text drawn is noted there as well.
    StatisticPainter(QPainter& painter, const StatisticLayout& layout, std::vector<ShownText>* shown = nullptr);

    // One shooter; shotNumber 0 means the latest shot.
    void DrawFigures(const ShooterResult& result, int shotNumber);
    void DrawTwoShooters(const ShooterResult& first, const ShooterResult& second);

    // Only the signal-level bars of DrawFigures / DrawTwoShooters (bars: 1 or 2), over the ones
    // drawn before; nothing else of the picture changes. Returns the area they take.
    QRect DrawLevelBars(const int* levels, int bars);
    // The area those bars take in the layout, drawn or not.
    static QRect LevelBarsArea(const StatisticLayout& layout, int bars);
    // How many bars a drawing has in this layout (0 in review).
    static int LevelBars(const StatisticLayout& layout, bool twoShooters);
    // Only the clock of DrawFigures / DrawTwoShooters, over one of as many characters drawn
    // before; nothing else changes. Returns the area it takes (empty where no clock is drawn).
    QRect DrawClock(const ShooterResult& result, bool twoShooters);
    // The same clock text again in the cell an earlier DrawClock returned: the figures' font is
    // fixed-width, so a text of as many characters takes the same cell. Measures nothing.
    void DrawClockIn(const QRect& cell, const QString& text, bool twoShooters);

private:
    void DrawNormalColumn(const ShooterResult& result, int n, int column, int sightingFlag);
    void DrawCounter(const ShooterResult& result);
    void DrawCompetition(const ShooterResult& result, int n, bool review);
    void DrawStrip(const ShooterResult& result, int highlight, bool review);
    // The shots of result whose scores are shown.
    int HeldShots(const ShooterResult& result) const;
    void DrawMiss(int code, int sightingFlag, int column);
    void DrawLinkStatus(const int* levels, int bars);
    void DrawSighting(const ShooterResult& result);

    void Text(int x, int y, const QString& text);  // top-left of the text cell at (x, y)
    void Note(int x, int y, const QString& text);
    void TextEndingAt(int right, int y, const QString& text);
    int Width(const QFont& font, const QString& text) const;
    bool ClockInTable(bool twoShooters) const;

    QPainter& p_;
    const StatisticLayout& l_;
    std::vector<ShownText>* shown_;
    const int R_;
    const int d_;
};

}  // namespace qorw
