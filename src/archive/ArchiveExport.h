#pragma once
// The whole archive as a workbook: a header row, one row per result newest first, and a closing
// row, framed by borders. A sheet holds at most 65,536 rows; a longer archive goes on in further
// sheets, each framed the same way.
#include <string>

#include "archive/ArchiveDatabase.h"
#include "xls/XlsWorkbook.h"

namespace qorw {

// "Qor.xls" in the program folder.
std::string ExportPath();

struct ExportOutcome {
    bool ok = false;
    int rows = 0;       // archive rows written
    bool archiveFailed = false;  // the archive could not be read whole; no file was written
    std::string error;  // why the archive could not be read or the file not be written
};

// Clears the database's filter: the export always takes every row, whatever a search shows.
// Refuses (with the reason in error) a target that is the archive file or no regular file.
ExportOutcome ExportArchive(ArchiveDatabase& db, const std::string& xlsPath, int rowsPerSheet = xls::Sheet::kMaxRows);

}  // namespace qorw
