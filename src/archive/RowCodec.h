#pragma once
// The texts a result becomes inside an archive row, and back.
#include <string>

#include "archive/ArchiveRow.h"
#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

namespace qorw {

// Past 25 fired shots only the first 20 are kept in a row; the fired count stays in Execise.
constexpr int kShotsKeptWhole = 25;
constexpr int kShotsKeptOfMany = 20;

int StoredShotCount(int shotsFired);

// "%i %i %i %i %.1lf %.1lf %.1lf" with the type of the result's target position.
std::string EncodeExecise(const ShooterResult& result, const ExerciseDescription& exercise);
// The stored count, then ":%.2lf %.2lf %.1lf" per stored shot; never cut, however long.
std::string EncodeShoots(const ShooterResult& result);
// All seven texts of a new row (Code is left to the database).
ArchiveRow EncodeRow(const ShooterResult& result, const ExerciseDescription& exercise);

// Reads the shot groups into list (at most capacity of them) and returns how many were read.
// The count stands before the first ':' within the first six characters; no ':' there, no shots.
int DecodeShoots(const std::string& text, ShotRecord* list, int capacity);

struct ExeciseValues {
    int targetType = 0, numShoots = 0, time = 0, shots = 0;
    double elapsed = 0, firstShotTime = 0, totalScore = 0;
};
// Seven values, or all zero when fewer than seven can be read.
ExeciseValues DecodeExecise(const std::string& text);

// A row as the result of target position 1 and its exercise. Fields the row does not carry keep
// what the caller passed in, except the display flags, sighting shots and competition mode that
// a stored result never replays. Returns the number of shots whose coordinates the row holds.
int DecodeRow(const ArchiveRow& row, ExerciseDescription& exercise, ShooterResult& result);

}  // namespace qorw
