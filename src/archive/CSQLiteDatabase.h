#pragma once
// The results archive: the table Shooters in an SQLite file, read one row at a time newest
// first. One object per use; nothing stays open between commands.
//
// The cursor is the current Code, not an open statement: First reads the newest row that
// matches the filter, each Next the next older one, and End() tells when no row is left.
// Listings and the export walk the rows with ForEachRow instead: one statement, one read.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/ArchiveFilter.h"
#include "archive/ArchiveRow.h"
#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qorw {

// The archive file of the program folder.
std::string ArchivePath();

class CSQLiteDatabase {
public:
    // The file cannot be opened as a database; what() is SQLite's message.
    class Err : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Opens (and creates when missing) the file and the table Shooters. Throws Err.
    explicit CSQLiteDatabase(const std::string& fileName);
    ~CSQLiteDatabase();
    CSQLiteDatabase(const CSQLiteDatabase&) = delete;
    CSQLiteDatabase& operator=(const CSQLiteDatabase&) = delete;

    // Result codes of the queries.
    enum : int { kOk = 0, kPrepareFailed = 1, kNoColumns = 2, kStepFailed = 3, kNoFurtherRow = 4 };

    // Stores one shooter's result as a new row. 0 when stored; otherwise the row is not in the
    // archive and LastError() says why.
    int Insert(const ShooterResult& result, const ExerciseDescription& exercise);
    int InsertRow(const ArchiveRow& row);  // Code is assigned by the database
    // The Code of the row the last successful insert stored (the traces are keyed by it).
    int64_t LastInsertedCode() const { return lastInsertedCode_; }
    // Many inserts as one: a thousand rows cost one write to the disk instead of a thousand.
    int BeginBatch();
    int EndBatch();

    void SetFilter(ArchiveFilter filter) { filter_ = std::move(filter); }
    const ArchiveFilter& Filter() const { return filter_; }

    int Count();  // rows matching the filter; 0 when the query fails (LastError() says why)
    // Reads the rows matching the filter newest first with one statement stepped through them
    // (one read of the file, however many rows): each becomes the current row and visit gets
    // it; visit returns false to stop. 0 when every row was read or visit stopped; 1..3 when
    // the query failed on the way (the rows before the failure were visited; LastError() says
    // why). End() is set afterwards.
    int ForEachRow(const std::function<bool(const ArchiveRow&)>& visit);
    // 0: the newest matching row is current (or none matched and End() stays as it was);
    // 1..3: the query failed, End() is set.
    int First();
    // 0: the next older matching row is current; 4: none left; 1..3 failed. 4 and 1..3 set End().
    int Next();
    // Reads the rows matching the filter (or, without one, the current Code); the last one read
    // stays current. 0: a row was read; 3: none; 1, 2 failed.
    int Fetch();
    // The current row as the result of target position 1; see DecodeRow. Returns 0.
    int Decode(ExerciseDescription& exercise, ShooterResult& result) const;

    bool End() const { return end_; }
    const ArchiveRow& Row() const { return row_; }
    int64_t Code() const { return row_.Code; }
    void SetCode(int64_t code) { row_.Code = code; }
    // SQLite's message about the last statement that failed.
    const std::string& LastError() const { return lastError_; }

private:
    int Prepare(const std::string& sql, const ArchiveFilter::Value* extra = nullptr);
    int Fail(int code);
    void CopyRow();
    bool Compile(const std::string& sql);
    void Release();
    void Finalize();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;  // the one statement held, and its text
    std::string stmtSql_;
    // Which row field each column of the statement fills (-1: none), found for mappedStmt_.
    std::vector<int> columnField_;
    sqlite3_stmt* mappedStmt_ = nullptr;
    ArchiveRow row_;
    ArchiveFilter filter_;
    bool end_ = true;
    std::string lastError_;
    int64_t lastInsertedCode_ = 0;
};

}  // namespace qorw
