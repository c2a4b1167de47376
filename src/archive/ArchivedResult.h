#pragma once
// One stored result brought back for showing and printing: the row with a given Code, decoded
// into its exercise and the result of target position 1, each miss with the side it went to.
#include <cstdint>
#include <optional>
#include <string>

#include "archive/ArchiveDatabase.h"

namespace qorw {

struct ArchivedResult {
    ExerciseDescription exercise;
    ShooterResult result;
    int storedShots = 0;  // shots whose position the row holds: past 25 fired only the first 20
};

// The Code a grid cell names, as the browser reads it: a text that is not a number is 0, which
// matches no row.
int64_t CodeOfCell(const std::string& cell);

// The row with this Code, or nothing when there is none or the query fails; a failure (a damaged
// page, say) puts the engine's reason into error, which stays empty for a row that is not there.
std::optional<ArchivedResult> LoadArchivedResult(ArchiveDatabase& db, int64_t code, std::string* error = nullptr);

// A row keeps no miss codes; each miss gets the side of the sheet its stored position lies
// beyond, and a miss on the sheet the code of the miss before it (0 for the first). A row keeps
// no trace of a shot at a dark target, so such a shot is judged by its position too.
void RecomputeMissCodes(ShooterResult& result, int storedShots);

}  // namespace qorw
