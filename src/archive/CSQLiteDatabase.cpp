#include "archive/CSQLiteDatabase.h"

#include <sqlite3.h>

#include <cstring>

#include "archive/NumberText.h"
#include "config/ProgramFolder.h"
#include "config/TextFile.h"

namespace qorw {

namespace {
// Code as the integer primary key lets SQLite hand out growing keys and walk them newest first
// without sorting; the texts take whatever length they have.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS Shooters (Code INTEGER PRIMARY KEY, Name1 TEXT, Group1 TEXT, Comment TEXT, "
    "Execise TEXT, Shoots TEXT, Mark TEXT, DateTime TEXT);";
// The console and qorw-cli may touch the file at the same moment; the later one waits.
constexpr int kBusyWaitMs = 5000;
}  // namespace

CSQLiteDatabase::CSQLiteDatabase(const std::string& fileName) {
    // One object serves one thread: SQLite's own locking of the connection is not needed.
    const int rc = sqlite3_open_v2(fileName.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Err(message);
    }
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    // An archive without the table would silently lose every result saved into it. A file we may
    // only read keeps what it has; a file that is no database at all cannot be opened.
    if (sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK &&
        (sqlite3_errcode(db_) & 0xFF) != SQLITE_READONLY) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Err(message);
    }
}

CSQLiteDatabase::~CSQLiteDatabase() {
    Finalize();
    sqlite3_finalize(dropTraces_);
    sqlite3_close(db_);
}

void CSQLiteDatabase::Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    mappedStmt_ = nullptr;
    stmtSql_.clear();
}

// Keeps the statement for the next call with the same text (a listing runs Next thousands of
// times), but lets go of the rows it read, so no read lock outlives the call.
void CSQLiteDatabase::Release() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool CSQLiteDatabase::Compile(const std::string& sql) {
    if (stmt_ && sql == stmtSql_) {
        Release();
        return true;
    }
    Finalize();
    if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK || !stmt_) {
        lastError_ = sqlite3_errmsg(db_);
        Finalize();
        return false;
    }
    stmtSql_ = sql;
    return true;
}

int CSQLiteDatabase::Fail(int code) {
    lastError_ = sqlite3_errmsg(db_);
    Finalize();
    end_ = true;
    return code;
}

namespace {
int Bind(sqlite3_stmt* stmt, int index, const ArchiveFilter::Value& v) {
    if (const std::string* s = std::get_if<std::string>(&v))
        return sqlite3_bind_text(stmt, index, s->data(), int(s->size()), SQLITE_TRANSIENT);
    return sqlite3_bind_int64(stmt, index, std::get<int64_t>(v));
}
}  // namespace

// Prepares sql with the filter's values bound first and extra (the cursor's Code) last.
int CSQLiteDatabase::Prepare(const std::string& sql, const ArchiveFilter::Value* extra) {
    if (!Compile(sql)) return kPrepareFailed;
    int index = 1;
    for (const ArchiveFilter::Value& v : filter_.values) {
        if (Bind(stmt_, index++, v) != SQLITE_OK) return kPrepareFailed;
    }
    if (extra && Bind(stmt_, index, *extra) != SQLITE_OK) return kPrepareFailed;
    return kOk;
}

int CSQLiteDatabase::InsertRow(const ArchiveRow& row) {
    // The row and the removal of traces left under its Code go in together or not at all, also
    // inside a batch, where a failed row must not be committed with the others.
    const bool alone = sqlite3_get_autocommit(db_) != 0;
    if (sqlite3_exec(db_, alone ? "BEGIN IMMEDIATE;" : "SAVEPOINT insert_row;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(kStepFailed);
    auto undo = [&](int code) {
        Fail(code);
        sqlite3_exec(db_, alone ? "ROLLBACK;" : "ROLLBACK TO insert_row; RELEASE insert_row;", nullptr, nullptr, nullptr);
        return code;
    };
    if (!Compile("INSERT INTO Shooters (Name1, Group1, Comment, Execise, Shoots, Mark, DateTime) VALUES (?,?,?,?,?,?,?);"))
        return undo(kPrepareFailed);
    const std::string* texts[] = {&row.Name1, &row.Group1, &row.Comment, &row.Execise,
                                  &row.Shoots, &row.Mark,   &row.DateTime};
    for (int i = 0; i < 7; ++i)
        if (sqlite3_bind_text(stmt_, i + 1, texts[i]->data(), int(texts[i]->size()), SQLITE_TRANSIENT) != SQLITE_OK)
            return undo(kPrepareFailed);
    if (sqlite3_step(stmt_) != SQLITE_DONE) return undo(kStepFailed);
    const int64_t code = sqlite3_last_insert_rowid(db_);
    Release();
    if (!DropStaleTraces(code)) return undo(kStepFailed);
    if (sqlite3_exec(db_, alone ? "COMMIT;" : "RELEASE insert_row;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return undo(kStepFailed);
    lastInsertedCode_ = code;
    return kOk;
}

// Code is the rowid without AUTOINCREMENT: once the newest row is deleted (by another program),
// SQLite hands its Code out again, and the traces stored beside the deleted row would show as the
// new row's. They go when the Code is given to the new row.
bool CSQLiteDatabase::DropStaleTraces(int64_t code) {
    if (!dropTraces_) {
        sqlite3_stmt* found = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ShotTraces';", -1, &found,
                               nullptr) != SQLITE_OK)
            return false;
        const int rc = sqlite3_step(found);
        sqlite3_finalize(found);
        if (rc == SQLITE_DONE) return true;  // no traces in this file at all
        if (rc != SQLITE_ROW ||
            sqlite3_prepare_v2(db_, "DELETE FROM ShotTraces WHERE Code = ?;", -1, &dropTraces_, nullptr) != SQLITE_OK)
            return false;
    }
    const bool done = sqlite3_bind_int64(dropTraces_, 1, code) == SQLITE_OK && sqlite3_step(dropTraces_) == SQLITE_DONE;
    sqlite3_reset(dropTraces_);
    return done;
}

int CSQLiteDatabase::BeginBatch() {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK) return kOk;
    lastError_ = sqlite3_errmsg(db_);
    return kStepFailed;
}

int CSQLiteDatabase::EndBatch() {
    if (sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK) return kOk;
    lastError_ = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    return kStepFailed;
}

int CSQLiteDatabase::Count() {
    std::string sql = "SELECT count(*) FROM Shooters";
    if (!filter_.Empty()) sql += " WHERE " + filter_.condition;
    if (Prepare(sql) != kOk || sqlite3_step(stmt_) != SQLITE_ROW) {
        Fail(kStepFailed);
        return 0;
    }
    const int n = sqlite3_column_int(stmt_, 0);
    Release();
    return n;
}

int CSQLiteDatabase::First() {
    const std::string sql = filter_.Empty()
                                ? "SELECT * FROM Shooters ORDER BY Code DESC LIMIT 1;"
                                : "SELECT * FROM Shooters WHERE " + filter_.condition + " ORDER BY Code DESC LIMIT 1;";
    if (Prepare(sql) != kOk) return Fail(kPrepareFailed);
    if (sqlite3_column_count(stmt_) == 0) return Fail(kNoColumns);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        CopyRow();
        end_ = false;
    } else if (rc != SQLITE_DONE) {
        return Fail(kStepFailed);
    }
    Release();
    return kOk;
}

int CSQLiteDatabase::ForEachRow(const std::function<bool(const ArchiveRow&)>& visit, int64_t limit) {
    const std::string sql = filter_.Empty() ? "SELECT * FROM Shooters ORDER BY Code DESC;"
                                            : "SELECT * FROM Shooters WHERE " + filter_.condition + " ORDER BY Code DESC;";
    if (Prepare(sql) != kOk) return Fail(kPrepareFailed);
    if (sqlite3_column_count(stmt_) == 0) return Fail(kNoColumns);
    int rc = SQLITE_DONE;
    for (int64_t read = 0; (limit < 0 || read < limit) && (rc = sqlite3_step(stmt_)) == SQLITE_ROW; ++read) {
        CopyRow();
        if (!visit(row_)) break;
    }
    // A damaged page ends the walk with an error, not with the last row: the caller must know.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(kStepFailed);
    Release();
    end_ = true;
    return kOk;
}

int CSQLiteDatabase::Next() {
    const std::string sql =
        filter_.Empty() ? "SELECT * FROM Shooters WHERE (Code < ?) ORDER BY Code DESC LIMIT 1;"
                        : "SELECT * FROM Shooters WHERE ((" + filter_.condition + ") AND (Code<?)) ORDER BY Code DESC LIMIT 1;";
    const ArchiveFilter::Value code = int64_t(row_.Code);
    if (Prepare(sql, &code) != kOk) return Fail(kPrepareFailed);
    if (sqlite3_column_count(stmt_) == 0) return Fail(kNoColumns);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE) {
        Release();
        end_ = true;
        return kNoFurtherRow;
    }
    if (rc != SQLITE_ROW) return Fail(kStepFailed);
    CopyRow();
    end_ = false;
    Release();
    return kOk;
}

int CSQLiteDatabase::Fetch() {
    const ArchiveFilter::Value code = int64_t(row_.Code);
    const int prepared = filter_.Empty() ? Prepare("SELECT * FROM Shooters WHERE (Code = ?);", &code)
                                         : Prepare("SELECT * FROM Shooters WHERE " + filter_.condition + ";");
    if (prepared != kOk) return Fail(kPrepareFailed);
    if (sqlite3_column_count(stmt_) == 0) return Fail(kNoColumns);
    bool any = false;
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        CopyRow();
        any = true;
    }
    if (rc != SQLITE_DONE) return Fail(kStepFailed);
    if (!any) {
        // Nothing matched: not a failure of the file, so no error to tell.
        Fail(kStepFailed);
        lastError_.clear();
        return kStepFailed;
    }
    Release();
    return kOk;
}

void CSQLiteDatabase::CopyRow() {
    // Columns are found by name, once per statement: their order in the table is the file's.
    if (mappedStmt_ != stmt_) {
        static const char* const kNames[] = {"Code", "Name1", "Group1", "Comment", "DateTime", "Execise", "Shoots", "Mark"};
        const int columns = sqlite3_column_count(stmt_);
        columnField_.assign(size_t(columns), -1);
        for (int i = 0; i < columns; ++i) {
            const char* name = sqlite3_column_name(stmt_, i);
            for (int f = 0; name && f < 8; ++f)
                if (std::strcmp(name, kNames[f]) == 0) columnField_[size_t(i)] = f;
        }
        mappedStmt_ = stmt_;
    }
    // Straight from SQLite's buffer into the row's own strings, whose storage the next row reuses.
    for (size_t i = 0; i < columnField_.size(); ++i) {
        const int field = columnField_[i];
        if (field < 0) continue;
        if (field == 0 && sqlite3_column_type(stmt_, int(i)) == SQLITE_INTEGER) {
            row_.Code = sqlite3_column_int64(stmt_, int(i));  // the key as it is, not via its text
            continue;
        }
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, int(i)));
        const std::string_view value = text ? std::string_view(text, size_t(sqlite3_column_bytes(stmt_, int(i))))
                                            : std::string_view();
        switch (field) {
            case 0: row_.Code = TextToInt64(value); break;
            // Older installations wrote their texts in Windows-1251.
            case 1: DecodeText(value, row_.Name1); break;
            case 2: DecodeText(value, row_.Group1); break;
            case 3: DecodeText(value, row_.Comment); break;
            case 4: DecodeText(value, row_.DateTime); break;
            case 5: row_.Execise.assign(value); break;
            case 6: row_.Shoots.assign(value); break;
            case 7: DecodeText(value, row_.Mark); break;
        }
    }
}

}  // namespace qorw
