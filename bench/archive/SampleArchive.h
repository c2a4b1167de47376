#pragma once
// An archive (a file, or a server's) as years of use leave it: n rows of 10 shots each, names, groups, dates and
// comments that vary.
#include <cstdio>
#include <string>

#include "archive/CSQLiteDatabase.h"

namespace qorw::bench {

inline bool BuildSampleArchive(ArchiveDatabase& db, int n) {
    ExerciseDescription e;
    e.TargetTypes[0] = 3;
    e.NumShoots = 10;
    e.Time = 120;
    if (db.BeginBatch() != 0) return false;
    for (int i = 0; i < n; ++i) {
        ShooterResult r;
        r.shots = 10;
        for (int k = 0; k < 10; ++k) r.shotList[k] = {k * 7.5 - 40, 33.3 - k * 6.1, 10 - k % 4 * 0.5, 0};
        r.elapsed = 95.5;
        r.firstShotTime = 4.25;
        r.totalScore = 91.5;
        r.shooterName = "Стрелков-Тестовый С.С. " + std::to_string(i % 5000);
        r.groupName = "Взвод " + std::to_string(i % 40);
        r.comment = i % 3 ? "" : "ветер слева, 'порывы'";
        char when[32];
        std::snprintf(when, sizeof when, "%02d.%02d.%02d   %02d:%02d:%02d", 1 + i % 28, 1 + i / 28 % 12, 10 + i / 336 % 20,
                      8 + i % 10, i % 60, (i * 7) % 60);
        r.startText = when;
        r.grade = 2 + i % 4;
        if (db.Insert(r, e) != 0) return false;
    }
    return db.EndBatch() == 0;
}

inline bool BuildSampleArchive(const std::string& path, int n) {
    CSQLiteDatabase db(path);
    return BuildSampleArchive(db, n);
}

}  // namespace qorw::bench
