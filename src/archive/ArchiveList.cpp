#include "archive/ArchiveList.h"

namespace qorw {

std::vector<ArchiveCells> ListArchive(CSQLiteDatabase& db, int limit, std::string* error) {
    std::vector<ArchiveCells> rows;
    if (error) error->clear();
    if (limit <= 0) return rows;
    const int rc = db.ForEachRow([&](const ArchiveRow& row) {
        rows.push_back(ArchiveRowCells(row));
        return int(rows.size()) < limit;
    });
    if (rc != CSQLiteDatabase::kOk && error) *error = db.LastError();
    return rows;
}

}  // namespace qorw
