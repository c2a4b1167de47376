#include "archive/ArchivedResult.h"

#include "archive/NumberText.h"
#include "archive/RowCodec.h"
#include "targets/Scoring.h"

namespace qorw {

int64_t CodeOfCell(const std::string& cell) {
    const std::optional<long long> code = ScanInteger(cell);
    return code ? int64_t(*code) : 0;
}

std::optional<ArchivedResult> LoadArchivedResult(ArchiveDatabase& db, int64_t code, std::string* error) {
    if (error) error->clear();
    if (code <= 0) return std::nullopt;
    db.SetFilter(ArchiveFilter::ByCode(code));
    if (db.Fetch() != ArchiveDatabase::kOk) {
        if (error) *error = db.LastError();
        return std::nullopt;
    }
    ArchivedResult a;
    a.storedShots = DecodeRow(db.Row(), a.exercise, a.result);
    RecomputeMissCodes(a.result, a.storedShots);
    return a;
}

void RecomputeMissCodes(ShooterResult& result, int storedShots) {
    int32_t previousMiss = kNotMissed;
    for (int i = 0; i < storedShots && i < kMaxShots; ++i) {
        ShotRecord& shot = result.shotList[i];
        if (shot.score >= 0) {
            shot.missCode = kNotMissed;
            continue;
        }
        // Judged by the side of the sheet only, as a miss off the sheet is: one that lies on the
        // sheet (a shot at a dark active target, or a position that is no number) says no more
        // than the miss before it.
        const int32_t side = ClassifyMiss(shot.x, shot.y, kScoreOffSheet);
        if (side != kNotMissed) previousMiss = side;
        shot.missCode = previousMiss;
    }
}

}  // namespace qorw
