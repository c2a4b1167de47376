/*
 * Builds a shooter's progress points. It walks the archive rows filtered by name and decodes each
 * row's sum and date. In a second pass it reads each row's stored traces from the file and
 * averages the chosen figure over the shots. Points whose date cannot be read are dropped, and the
 * rest are sorted by time.
 */
#include "archive/ShooterProgress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "archive/CSQLiteDatabase.h"
#include "archive/RowCodec.h"
#include "archive/ShotTraceStore.h"

namespace qorw {

const std::vector<ProgressFigure>& ProgressFigures() {
    // The chart's chooser and the figure argument both index into this list, so its order matters.
    static const std::vector<ProgressFigure> figures = {
        {"Длина трассы за 1 с", &ShotMetrics::length1s},
        {"Длина трассы за 0,2 с", &ShotMetrics::length02s},
        {"В десятке за 1 с", &ShotMetrics::in10Share},
        {"В своей зоне за 1 с", &ShotMetrics::inScoreShare},
        {"Устойчивое удержание, с", &ShotMetrics::holdS},
        {"Время прицеливания, с", &ShotMetrics::aimS},
        {"Сдвиг при выстреле", &ShotMetrics::shift},
        {"Сопровождение за 0,2 с", &ShotMetrics::follow02s},
    };
    return figures;
}

double DayOfStoredDate(const std::string& text) {
    int d, m, y, hh = 0, mm = 0, ss = 0;
    // Fewer than three date fields fails, and a missing time counts as midnight. Years 0..69
    // become 20xx, 70..99 become 19xx, and others stay as written. "05.03.24 14:30:00" gives 19787
    // + 52200/86400, about 19787.604.
    if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d", &d, &m, &y, &hh, &mm, &ss) < 3) return kNoFigure;
    const std::chrono::year_month_day date{std::chrono::year(y < 70 ? 2000 + y : y < 100 ? 1900 + y : y),
                                           std::chrono::month(unsigned(m)), std::chrono::day(unsigned(d))};
    if (!date.ok()) return kNoFigure;
    const double days = double(std::chrono::sys_days(date).time_since_epoch().count());
    return days + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

bool LoadShooterProgress(ArchiveDatabase& db, const std::string& file, const std::string& name, int figure,
                         std::vector<ProgressPoint>& out, std::string& error) {
    out.clear();
    db.SetFilter(ArchiveFilter::ByName(name));
    std::vector<std::pair<ProgressPoint, TargetType>> rows;
    // Traces are read only after this walk ends, and each LoadShotTraces call opens the file on
    // its own.
    const int rc = db.ForEachRow([&](const ArchiveRow& row) {
        ExerciseDescription exercise;
        ShooterResult result;
        DecodeRow(row, exercise, result);
        ProgressPoint p;
        p.code = row.Code;
        p.dateText = row.DateTime;
        p.day = DayOfStoredDate(row.DateTime);
        p.sum = result.totalScore;
        rows.push_back({p, exercise.TargetTypes[0]});
        return true;
    });
    if (rc != ArchiveDatabase::kOk) {
        error = db.LastError();
        return false;
    }
    const bool known = figure >= 0 && size_t(figure) < ProgressFigures().size();
    for (auto& [p, type] : rows) {
        int shooter = 0;
        std::vector<StoredShotTrace> stored;
        // shooter 0 takes the lowest shooter stored for the row. Without a known figure, a file or
        // found traces, figure stays NaN.
        if (known && !file.empty() && LoadShotTraces(file, p.code, shooter, stored) == TraceLoad::found) {
            std::vector<ShotMetrics> each;
            for (const StoredShotTrace& s : stored) each.push_back(s.metrics);
            p.figure = MeanOfShots(each).*(ProgressFigures()[size_t(figure)].field);
        }
        if (!std::isnan(p.day)) out.push_back(p);
    }
    // Oldest first; rows of the same moment in the order they were stored.
    std::stable_sort(out.begin(), out.end(), [](const ProgressPoint& a, const ProgressPoint& b) {
        return a.day != b.day ? a.day < b.day : a.code < b.code;
    });
    return true;
}

}  // namespace qorw
