/*
 * Turns the hold figures into pairs of label and value text. Small helpers wrap FigureText with a
 * unit or a clock hour, and the series lines reuse the shot lines, so both read alike. Every
 * helper gives "—" for a NaN figure, and a clock hour of 0 drops the direction part.
 */
#include "analysis/MetricTexts.h"

#include <cstdio>

namespace qorw {

namespace {

// Hour 0 means no direction, so it prints "—" rather than "0 ч".
std::string Clock(int hour) { return hour ? std::to_string(hour) + " ч" : "—"; }

// A share of 0..1 is shown as a whole percent: 0.456 becomes 100 × 0.456 = 45.6, printed with 0
// decimals as "46 %".
std::string Share(double v) { return std::isnan(v) ? "—" : FigureText(100 * v, 0) + " %"; }

std::string Seconds(double v) { return std::isnan(v) ? "—" : FigureText(v, 2) + " с"; }

std::string Shift(double distance, int hour) {
    if (std::isnan(distance)) return "—";
    // For a distance of 3.24 at hour 3 this gives "3.2 на 3 ч". With hour 0 only "3.2" is shown,
    // so a shift of exactly zero has no direction part.
    return FigureText(distance, 1) + (hour ? " на " + Clock(hour) : "");
}

}  // namespace

std::string FigureText(double v, int decimals) {
    if (std::isnan(v)) return "—";
    char buf[48];
    // The decimal point comes out as a point only while LC_NUMERIC is "C", which
    // RestoreNumericLocale sets at start-up.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

FigureLines ShotFigureLines(const ShotMetrics& m) {
    return {
        {"Длина трассы за 1 с", FigureText(m.length1s, 1)},
        {"Длина трассы за 0,2 с", FigureText(m.length02s, 1)},
        {"В десятке за 1 с", Share(m.in10Share)},
        {"В своей зоне за 1 с", Share(m.inScoreShare)},
        {"Устойчивое удержание", Seconds(m.holdS)},
        {"Время прицеливания", Seconds(m.aimS)},
        {"Сдвиг при выстреле", Shift(m.shift, m.shiftClock)},
        {"Сопровождение за 0,2 с", FigureText(m.follow02s, 1)},
    };
}

FigureLines SeriesFigureLines(const SeriesMetrics& s) {
    FigureLines lines = {
        {"СТП от центра", Shift(s.mpiDistance, s.mpiClock)},
        {"Наибольшее рассеивание", FigureText(s.extremeSpread, 1)},
        {"Средний радиус", FigureText(s.meanRadius, 1)},
        {"Время между выстрелами", Seconds(s.intervalS)},
    };
    // Each shot label gets ", среднее" appended, and its value comes from s.mean, which holds the
    // per-figure means over the shots that have that figure.
    for (auto& [label, value] : ShotFigureLines(s.mean)) lines.emplace_back(label + ", среднее", value);
    return lines;
}

}  // namespace qorw
