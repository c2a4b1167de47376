#include "archive/ArchiveList.h"

#include <algorithm>

namespace qorw {

namespace {
// Hands take the rows matching the filter, newest first, at most limit of them.
bool WalkRows(ArchiveDatabase& db, int limit, const std::function<void(const ArchiveRow&)>& take, std::string* error) {
    if (error) error->clear();
    if (limit <= 0) return true;
    int listed = 0;
    // The limit goes to the query too: a server would otherwise send every matching row.
    const int rc = db.ForEachRow(
        [&](const ArchiveRow& row) {
            take(row);
            return ++listed < limit;
        },
        limit);
    if (rc == ArchiveDatabase::kOk) return true;
    if (error) *error = db.LastError();
    return false;
}
}  // namespace

bool ListArchive(ArchiveDatabase& db, int limit, const std::function<void(const ArchiveCells&)>& show,
                 std::string* error) {
    ArchiveCells cells;  // one set for every row: their strings keep their storage
    return WalkRows(
        db, limit,
        [&](const ArchiveRow& row) {
            ArchiveRowCells(row, cells);
            show(cells);
        },
        error);
}

std::vector<ArchiveCells> ListArchive(ArchiveDatabase& db, int limit, std::string* error) {
    std::vector<ArchiveCells> rows;
    rows.reserve(size_t(std::clamp(limit, 0, kArchiveListLimit)));
    // Each row's cells are made where they are kept, not copied there.
    WalkRows(db, limit, [&rows](const ArchiveRow& row) { ArchiveRowCells(row, rows.emplace_back()); }, error);
    return rows;
}

}  // namespace qorw
