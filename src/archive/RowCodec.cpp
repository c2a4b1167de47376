/*
 * Converts a ShooterResult and its exercise into the text fields of an archive row, and back.
 * Encoding writes Execise as seven space-separated numbers and Shoots as a count followed by
 * colon-led x y score groups. Decoding reads them with the locale-free NumberText scanners, stops
 * at the first damaged shot group, and passes values through BoundedFigure and clamps before they
 * reach the views.
 */
#include "archive/RowCodec.h"

#include <algorithm>
#include <cstdio>

#include "archive/NumberText.h"

namespace qorw {

int StoredShotCount(int shotsFired) {
    // For example, 30 fired shots store 20, 25 store 25, and a negative count stores 0.
    const int n = shotsFired > kShotsKeptWhole ? kShotsKeptOfMany : shotsFired;
    return std::clamp(n, 0, kMaxShots);
}

std::string EncodeExecise(const ShooterResult& r, const ExerciseDescription& e) {
    // A target index outside the positions writes type 0, giving a text such as "1 10 600 10 312.5
    // 4.2 98.7".
    const int type = r.targetIndex >= 0 && r.targetIndex < kTargetPositions ? e.TargetTypes[r.targetIndex] : 0;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%i %i %i %i %.1lf %.1lf %.1lf", type, int(e.NumShoots), int(e.Time), r.shots,
                  r.elapsed, r.firstShotTime, r.totalScore);
    return buf;
}

std::string EncodeShoots(const ShooterResult& r) {
    const int n = StoredShotCount(r.shots);
    std::string text = std::to_string(n);
    char group[128];
    for (int i = 0; i < n; ++i) {
        const ShotRecord& s = r.shotList[i];
        // Two shots give "2:1.25 -3.40 9.8:0.00 0.50 10.1".
        std::snprintf(group, sizeof group, ":%.2lf %.2lf %.1lf", s.x, s.y, s.score);
        text += group;
    }
    return text;
}

ArchiveRow EncodeRow(const ShooterResult& r, const ExerciseDescription& e) {
    ArchiveRow row;
    row.Name1 = r.shooterName;
    row.Group1 = r.groupName;
    row.Comment = r.comment;
    row.DateTime = r.startText;
    row.Execise = EncodeExecise(r, e);
    row.Shoots = EncodeShoots(r);
    row.Mark = std::to_string(r.grade);
    return row;
}

int DecodeShoots(const std::string& text, ShotRecord* list, int capacity) {
    const size_t colon = text.find(':');
    // A missing count, or one longer than six characters, means no shots. In "2:1.25 -3.40
    // 9.8:0.00 0.50 10.1" the colon is at 1, so n is 2. Each group then yields three numbers, with
    // the scanner skipping the blanks between them.
    if (colon == std::string::npos || colon > 6) return 0;
    // n is also capped by capacity, and a negative count reads nothing.
    const int n = std::min(TextToInt(std::string_view(text).substr(0, colon)), capacity);
    int read = 0;
    size_t pos = colon + 1;
    while (read < n && pos <= text.size()) {
        size_t end = text.find(':', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view group = std::string_view(text).substr(pos, end - pos);
        double v[3];
        for (double& value : v) {
            size_t used = 0;
            const std::optional<double> d = ScanDouble(group, &used);
            if (!d) return read;  // a damaged group ends the list
            value = *d;
            group.remove_prefix(used);
        }
        list[read++] = ShotRecord{v[0], v[1], v[2], 0};
        pos = end + 1;
    }
    return read;
}

ExeciseValues DecodeExecise(const std::string& text) {
    std::string_view rest = text;
    // Each number is read where the previous one ended. If any of the seven fails, every field is
    // zero.
    long long ints[4];
    double reals[3];
    size_t used = 0;
    for (long long& v : ints) {
        const std::optional<long long> i = ScanInteger(rest, &used);
        if (!i) return {};
        v = *i;
        rest.remove_prefix(used);
    }
    for (double& v : reals) {
        const std::optional<double> d = ScanDouble(rest, &used);
        if (!d) return {};
        v = *d;
        rest.remove_prefix(used);
    }
    ExeciseValues x;
    x.targetType = int(ints[0]);
    x.numShoots = int(ints[1]);
    x.time = int(ints[2]);
    x.shots = int(ints[3]);
    x.elapsed = reals[0];
    x.firstShotTime = reals[1];
    x.totalScore = reals[2];
    return x;
}

int DecodeRow(const ArchiveRow& row, ExerciseDescription& e, ShooterResult& r) {
    r.shooterName = row.Name1;
    r.groupName = row.Group1;
    r.comment = row.Comment;
    r.startText = row.DateTime;
    r.grade = TextToInt(row.Mark);

    // The grid shows a row's numbers as they are stored; a result goes to the windows, which turn
    // positions into pixels and figures into integers, so its numbers are bounded.
    const int stored = DecodeShoots(row.Shoots, r.shotList, kMaxShots);
    // Slots past the stored shots are cleared, so nothing from the result the caller passed in
    // shows through.
    std::fill(r.shotList + stored, r.shotList + kMaxShots, ShotRecord{});
    for (int i = 0; i < stored; ++i) {
        ShotRecord& s = r.shotList[i];
        s = ShotRecord{BoundedFigure(s.x, kNoPosition), BoundedFigure(s.y, kNoPosition),
                       BoundedFigure(s.score, kScoreOffSheet), 0};
    }

    const ExeciseValues x = DecodeExecise(row.Execise);
    // Only position 1 receives the target type, to match the targetIndex 0 set below.
    e.TargetTypes[0] = x.targetType;
    e.NumShoots = x.numShoots;
    e.Time = x.time;
    // The views walk shotList up to shots: a damaged count must not lead them past its end.
    r.shots = std::clamp(x.shots, 0, kMaxShots);
    r.elapsed = BoundedFigure(x.elapsed, 0);
    r.firstShotTime = BoundedFigure(x.firstShotTime, 0);
    r.totalScore = BoundedFigure(x.totalScore, 0);

    r.targetIndex = 0;
    r.sightingShots = 0;
    r.lastScore = 0;
    r.lastMissCode = 0;
    r.sightingPhase = 0;
    e.FlagShowTrace = 0;
    e.FlagShowPostGun = 0;
    e.FlagGunEnable = 0;
    e.Qor_mode = 1;
    e.NumPreShoots = 0;
    // stored can be below shots: a row for 30 fired shots holds 20 coordinates.
    return stored;
}

}  // namespace qorw
