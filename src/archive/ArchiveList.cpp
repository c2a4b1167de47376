#include "archive/ArchiveList.h"

#include <algorithm>

namespace qorw {

bool ListArchive(CSQLiteDatabase& db, int limit, const std::function<void(const ArchiveCells&)>& show,
                 std::string* error) {
    if (error) error->clear();
    if (limit <= 0) return true;
    int listed = 0;
    ArchiveCells cells;  // one set for every row: their strings keep their storage
    const int rc = db.ForEachRow([&](const ArchiveRow& row) {
        ArchiveRowCells(row, cells);
        show(cells);
        return ++listed < limit;
    });
    if (rc == CSQLiteDatabase::kOk) return true;
    if (error) *error = db.LastError();
    return false;
}

std::vector<ArchiveCells> ListArchive(CSQLiteDatabase& db, int limit, std::string* error) {
    std::vector<ArchiveCells> rows;
    rows.reserve(size_t(std::clamp(limit, 0, kArchiveListLimit)));
    ListArchive(db, limit, [&rows](const ArchiveCells& cells) { rows.push_back(cells); }, error);
    return rows;
}

}  // namespace qorw
