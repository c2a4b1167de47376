/*
 * Keeps each archive row's shot traces and per-shot metrics as one blob in a ShotTraces table
 * beside Shooters in the SQLite file. Each blob is keyed by the row's Code and a shooter number.
 * Every call opens its own connection, closed by the unique_ptr deleters. Writing creates the
 * table when missing, while reading only checks that it exists. The Attach helpers copy what
 * LoadShotTraces finds into a ShooterResult.
 */
#include "archive/ShotTraceStore.h"

#include <sqlite3.h>

#include <memory>

#include "analysis/ShotMetrics.h"
#include "config/Settings.h"

namespace qorw {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS ShotTraces (Code INTEGER NOT NULL, Shooter INTEGER NOT NULL, Traces BLOB NOT NULL, "
    "PRIMARY KEY (Code, Shooter));";
// A connection waits up to five seconds for a lock held by another before a call fails as busy.
constexpr int kBusyWaitMs = 5000;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, Closer>;
using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

Db Open(const std::string& file, int flags, std::string& error) {
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can return a handle even when it fails, so that handle's message is
    // preferred and the handle is then closed.
    if (const int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr); rc != SQLITE_OK) {
        error = "не удается открыть " + file + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    return Db(db);
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    // A null statement means the SQL failed, and callers then read sqlite3_errmsg.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
    return Statement(s);
}

}  // namespace

std::string StoreShotTraces(const std::string& file, int64_t code, int shooter, const ShooterResult& result,
                            TargetType type) {
    // A result without traces stores nothing and counts as success. Without SQLITE_OPEN_CREATE,
    // the archive file must already exist.
    if (result.shotTraces.empty()) return {};
    std::string error;
    Db db = Open(file, SQLITE_OPEN_READWRITE, error);
    if (!db) return error;
    if (sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(db.get());
    // Traces are cut to the fired count, at most kMaxShots, and to the length of the list.
    const int count = std::min(result.shots, kMaxShots);
    std::vector<ShotTrace> traces(result.shotTraces.begin(),
                                  result.shotTraces.begin() + std::min<size_t>(size_t(count), result.shotTraces.size()));
    const std::vector<ShotMetrics> metrics = MeasureShots(result, FaceRingsOf(type));
    const std::string bytes = EncodeShotTraces(traces, metrics);
    // Storing the same Code and Shooter again replaces the earlier blob. SQLITE_STATIC holds
    // because bytes outlives the step.
    Statement s = Prepare(db.get(), "INSERT OR REPLACE INTO ShotTraces (Code, Shooter, Traces) VALUES (?, ?, ?);");
    if (!s || sqlite3_bind_int64(s.get(), 1, code) != SQLITE_OK || sqlite3_bind_int(s.get(), 2, shooter) != SQLITE_OK ||
        sqlite3_bind_blob(s.get(), 3, bytes.data(), int(bytes.size()), SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_step(s.get()) != SQLITE_DONE)
        return sqlite3_errmsg(db.get());
    return {};
}

TraceLoad LoadShotTraces(const std::string& file, int64_t code, int& shooter, std::vector<StoredShotTrace>& out,
                         std::string* error) {
    out.clear();
    std::string message;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return TraceLoad::failed;
    };
    // Reading never creates anything: an older archive stays as it is.
    Db db = Open(file, SQLITE_OPEN_READONLY, message);
    if (!db) return fail(message);
    Statement table = Prepare(db.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ShotTraces';");
    if (!table) return fail(sqlite3_errmsg(db.get()));
    const int rc = sqlite3_step(table.get());
    // A missing table or row gives none rather than failed, so callers can tell absent traces from
    // a read error.
    if (rc == SQLITE_DONE) return TraceLoad::none;
    if (rc != SQLITE_ROW) return fail(sqlite3_errmsg(db.get()));
    // shooter is both input and output. Above 0 it selects that shooter, otherwise the lowest one
    // stored under code, and it is then set to the shooter read.
    Statement s = Prepare(db.get(), shooter > 0
                                        ? "SELECT Shooter, Traces FROM ShotTraces WHERE Code = ? AND Shooter = ?;"
                                        : "SELECT Shooter, Traces FROM ShotTraces WHERE Code = ? ORDER BY Shooter LIMIT 1;");
    if (!s || sqlite3_bind_int64(s.get(), 1, code) != SQLITE_OK ||
        (shooter > 0 && sqlite3_bind_int(s.get(), 2, shooter) != SQLITE_OK))
        return fail(sqlite3_errmsg(db.get()));
    const int step = sqlite3_step(s.get());
    if (step == SQLITE_DONE) return TraceLoad::none;
    if (step != SQLITE_ROW) return fail(sqlite3_errmsg(db.get()));
    shooter = sqlite3_column_int(s.get(), 0);
    const void* blob = sqlite3_column_blob(s.get(), 1);
    const std::string bytes(static_cast<const char*>(blob), blob ? size_t(sqlite3_column_bytes(s.get(), 1)) : 0);
    if (!DecodeShotTraces(bytes, out)) return fail("трассы выстрелов записи " + std::to_string(code) + " повреждены");
    return TraceLoad::found;
}

void AttachShotTraces(ShooterResult& result, const std::vector<StoredShotTrace>& stored) {
    result.shotTraces.clear();
    for (const StoredShotTrace& s : stored) result.shotTraces.push_back(s.trace);
}

bool AttachStoredTraces(const std::string& file, int64_t code, ShooterResult& result) {
    int shooter = 0;
    std::vector<StoredShotTrace> stored;
    if (LoadShotTraces(file, code, shooter, stored) != TraceLoad::found) return false;
    AttachShotTraces(result, stored);
    return true;
}

// Traces are kept only when no ArchiveServer is set, that is, for the file archive.
bool ArchiveKeepsTraces() { return g_settings.ArchiveServer.empty(); }

}  // namespace qorw
