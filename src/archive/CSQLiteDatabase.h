#pragma once
// The results archive in the embedded file: the table Shooters in an SQLite file, read one row at a
// time newest first. One object per use; nothing stays open between commands.
#include <string>
#include <vector>

#include "archive/ArchiveDatabase.h"
#include "config/ProgramFolder.h"  // ArchivePath

struct sqlite3;
struct sqlite3_stmt;

namespace qorw {

class CSQLiteDatabase : public ArchiveDatabase {
public:
    // Opens (and creates when missing) the file and the table Shooters. Throws Err.
    explicit CSQLiteDatabase(const std::string& fileName);
    ~CSQLiteDatabase() override;
    CSQLiteDatabase(const CSQLiteDatabase&) = delete;
    CSQLiteDatabase& operator=(const CSQLiteDatabase&) = delete;

    int InsertRow(const ArchiveRow& row) override;
    int BeginBatch() override;
    int EndBatch() override;
    int Count() override;
    int ForEachRow(const std::function<bool(const ArchiveRow&)>& visit, int64_t limit = -1) override;
    int First() override;
    int Next() override;
    int Fetch() override;

    // The connection, for tables the archive keeps beside Shooters in the same file.
    sqlite3* Handle() const { return db_; }
    // The Code of the row the last successful insert stored (the traces are keyed by it).
    int64_t LastInsertedCode() const { return lastInsertedCode_; }

private:
    int Prepare(const std::string& sql, const ArchiveFilter::Value* extra = nullptr);
    int Fail(int code);
    void CopyRow();
    bool Compile(const std::string& sql);
    bool DropStaleTraces(int64_t code);
    void Release();
    void Finalize();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;  // the one statement held, and its text
    std::string stmtSql_;
    // Which row field each column of the statement fills (-1: none), found for mappedStmt_.
    std::vector<int> columnField_;
    sqlite3_stmt* mappedStmt_ = nullptr;
    int64_t lastInsertedCode_ = 0;
    sqlite3_stmt* dropTraces_ = nullptr;  // kept once the file has traces: a batch inserts thousands of rows
};

}  // namespace qorw
