#pragma once
// Results to store and raw rows to plant in real archive files.
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "archive/ArchiveRow.h"
#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

namespace qorw::test {

// A result of n shots at target position 2 (type 7 there), scores cycling 10, 9.5, ... and the
// texts given.
inline ShooterResult MakeResult(int n, const std::string& name, const std::string& group = "1 взвод",
                                const std::string& comment = "", int grade = 5) {
    ShooterResult r;
    r.targetIndex = 1;
    r.shots = n;
    for (int i = 0; i < n && i < kMaxShots; ++i) r.shotList[i] = {i * 1.5 - 20, 30 - i * 2.25, 10 - (i % 12) * 0.5, 0};
    r.elapsed = 61.25;
    r.firstShotTime = 3.5;
    r.totalScore = 88.5;
    r.shooterName = name;
    r.groupName = group;
    r.comment = comment;
    r.startText = "05.09.24   14:07:33";
    r.grade = grade;
    return r;
}

inline ExerciseDescription MakeExercise() {
    ExerciseDescription e;
    e.TargetTypes[1] = 7;
    e.NumShoots = 30;
    e.Time = 120;
    return e;
}

// Runs SQL on the file directly, as another program (or an older installation) would have.
inline bool RawExec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Writes garbage over a page in the middle of the file (SQLite's 4096-byte pages), as a bad
// sector of a disk would.
inline void DamagePageInTheMiddle(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "r+b");
    if (!f) return;
    std::fseek(f, 0, SEEK_END);
    const long pages = std::ftell(f) / 4096;
    std::fseek(f, (pages / 2) * 4096, SEEK_SET);
    const std::string garbage(4096, '\x5A');
    std::fwrite(garbage.data(), 1, garbage.size(), f);
    std::fclose(f);
}

}  // namespace qorw::test
