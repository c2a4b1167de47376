#pragma once
// What the console asks of its results archive, whichever engine keeps it: the embedded file
// Qorw.db (CSQLiteDatabase) or a server that several consoles share (CPostgresDatabase).
//
// The cursor is the current Code, not an open statement: First reads the newest row that
// matches the filter, each Next the next older one, and End() tells when no row is left.
// Listings and the export walk the rows with ForEachRow instead: one statement, one read.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "archive/ArchiveFilter.h"
#include "archive/ArchiveRow.h"
#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

namespace qorw {

class ArchiveDatabase {
public:
    // The archive cannot be opened; what() is the engine's message.
    class Err : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    virtual ~ArchiveDatabase() = default;

    // Result codes of the queries.
    enum : int { kOk = 0, kPrepareFailed = 1, kNoColumns = 2, kStepFailed = 3, kNoFurtherRow = 4 };

    // Stores one shooter's result as a new row. 0 when stored; otherwise the row is not in the
    // archive and LastError() says why.
    int Insert(const ShooterResult& result, const ExerciseDescription& exercise);
    virtual int InsertRow(const ArchiveRow& row) = 0;  // Code is assigned by the database
    // Many inserts as one: a thousand rows cost one write to the disk instead of a thousand.
    virtual int BeginBatch() = 0;
    virtual int EndBatch() = 0;

    void SetFilter(ArchiveFilter filter) { filter_ = std::move(filter); }
    const ArchiveFilter& Filter() const { return filter_; }

    virtual int Count() = 0;  // rows matching the filter; 0 when the query fails (LastError() says why)
    // Reads the rows matching the filter newest first (at most limit of them when limit >= 0):
    // each becomes the current row and visit gets it; visit returns false to stop. 0 when every
    // row was read or visit stopped; 1..3 when the query failed on the way (the rows before the
    // failure were visited; LastError() says why). End() is set afterwards.
    virtual int ForEachRow(const std::function<bool(const ArchiveRow&)>& visit, int64_t limit = -1) = 0;
    // 0: the newest matching row is current (or none matched and End() stays as it was);
    // 1..3: the query failed, End() is set.
    virtual int First() = 0;
    // 0: the next older matching row is current; 4: none left; 1..3 failed. 4 and 1..3 set End().
    virtual int Next() = 0;
    // Reads the rows matching the filter (or, without one, the current Code); the last one read
    // stays current. 0: a row was read; 3: none (LastError() empty) or the read failed on the way;
    // 1, 2 failed.
    virtual int Fetch() = 0;
    // The current row as the result of target position 1; see DecodeRow. Returns 0.
    int Decode(ExerciseDescription& exercise, ShooterResult& result) const;

    bool End() const { return end_; }
    const ArchiveRow& Row() const { return row_; }
    int64_t Code() const { return row_.Code; }
    void SetCode(int64_t code) { row_.Code = code; }
    // The engine's message about the last statement that failed.
    const std::string& LastError() const { return lastError_; }

protected:
    ArchiveRow row_;
    ArchiveFilter filter_;
    bool end_ = true;
    std::string lastError_;
};

// Where the archive of this console lives, for messages: the ArchiveServer setting (the address
// of the server, without a password) or, when that is empty, the file Qorw.db of the program folder.
std::string ArchiveName();
// Opens the archive that ArchiveName() names: the server of the ArchiveServer setting, or the
// file Qorw.db. Throws ArchiveDatabase::Err.
std::unique_ptr<ArchiveDatabase> OpenArchive();
// Opens the archive of a server connection string, or of a file when server is empty.
std::unique_ptr<ArchiveDatabase> OpenArchive(const std::string& server);

}  // namespace qorw
