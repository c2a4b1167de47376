#include "archive/ArchiveList.h"

namespace qorw {

std::vector<ArchiveCells> ListArchive(CSQLiteDatabase& db, int limit) {
    std::vector<ArchiveCells> rows;
    if (db.Count() <= 0) return rows;
    for (db.First(); !db.End() && int(rows.size()) < limit; db.Next()) rows.push_back(ArchiveRowCells(db.Row()));
    return rows;
}

}  // namespace qorw
