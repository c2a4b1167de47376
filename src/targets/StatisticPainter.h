#pragma once
// Draws a shooter's figures into the statistics window's image, in one of its display modes.
// Everything is laid out on the row height R, so the picture scales with the window.
#include <QFont>
#include <QPainter>
#include <QString>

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
};

// Row height of a client area: a twelfth of the height, or of width / aspect when that is less.
int StatisticRowHeight(int clientWidth, int clientHeight, double aspect);

// Shooting time, or the time left when the exercise has a limit (never below zero).
double ClockValue(const ShooterResult& result, const ExerciseDescription& exercise);

// "%0.1lf" of the average, or the sum with "%2d" before the first shot.
QString AverageText(double total, int shots);

class StatisticPainter {
public:
    StatisticPainter(QPainter& painter, const StatisticLayout& layout);

    // One shooter; shotNumber 0 means the latest shot.
    void DrawFigures(const ShooterResult& result, int shotNumber);
    void DrawTwoShooters(const ShooterResult& first, const ShooterResult& second);

private:
    void DrawNormalColumn(const ShooterResult& result, int n, int column, int sightingFlag);
    void DrawCounter(const ShooterResult& result);
    void DrawCompetition(const ShooterResult& result, int n, bool review);
    void DrawStrip(const ShooterResult& result, int highlight, bool review);
    void DrawMiss(int code, int sightingFlag, int column);
    void DrawLinkStatus(const int* levels, int bars);
    void DrawSighting(const ShooterResult& result);

    void Text(int x, int y, const QString& text);  // top-left of the text cell at (x, y)
    void TextEndingAt(int right, int y, const QString& text);
    int Width(const QFont& font, const QString& text) const;

    QPainter& p_;
    const StatisticLayout& l_;
    const int R_;
    const int d_;
};

}  // namespace qorw
