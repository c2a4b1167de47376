#pragma once
// The archive's rows as the browser lists them: newest first, at most kArchiveListLimit.
#include <vector>

#include "archive/ArchiveGrid.h"
#include "archive/CSQLiteDatabase.h"

namespace qorw {

// The rows matching the database's filter; empty when none match or the query fails.
std::vector<ArchiveCells> ListArchive(CSQLiteDatabase& db, int limit = kArchiveListLimit);

}  // namespace qorw
