#pragma once
// The archive's rows as the browser lists them: newest first, at most kArchiveListLimit.
#include <functional>
#include <string>
#include <vector>

#include "archive/ArchiveGrid.h"
#include "archive/ArchiveDatabase.h"

namespace qorw {

// The rows matching the database's filter, read with one statement that stops at the limit.
// When the query fails (a damaged file, a server's failure), the rows read before the failure
// are returned and *error (when given) gets the engine's message; it stays empty on success.
std::vector<ArchiveCells> ListArchive(ArchiveDatabase& db, int limit = kArchiveListLimit, std::string* error = nullptr);
// The same rows handed to show one by one as they are read, none kept. True when the query
// went through; else *error (when given) gets the engine's message.
bool ListArchive(ArchiveDatabase& db, int limit, const std::function<void(const ArchiveCells&)>& show,
                 std::string* error = nullptr);

}  // namespace qorw
