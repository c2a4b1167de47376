#include "archive/ArchiveOutbox.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "archive/CPostgresDatabase.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/RowCodec.h"

namespace qorw {

namespace {

// Beside Shooters in the same file, with the same texts: a waiting row is a row of the archive
// that has not reached the server yet.
constexpr const char* kCreateOutbox =
    "CREATE TABLE IF NOT EXISTS Outbox (Id INTEGER PRIMARY KEY, Origin TEXT NOT NULL UNIQUE, Name1 TEXT, "
    "Group1 TEXT, Comment TEXT, Execise TEXT, Shoots TEXT, Mark TEXT, DateTime TEXT);";

// A console that keeps its archive on a server has no file until a result must wait in it.
bool HasFile() { return ::access(ArchivePath().c_str(), F_OK) == 0; }

struct Waiting {
    int64_t id = 0;
    std::string origin;
    ArchiveRow row;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt* operator*() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    void Text(int i, const std::string& s) { sqlite3_bind_text(stmt_, i, s.data(), int(s.size()), SQLITE_TRANSIENT); }
    std::string Column(int i) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return t ? std::string(t, size_t(sqlite3_column_bytes(stmt_, i))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool Queue(const ArchiveRow& row, const std::string& origin, std::string& error) {
    try {
        CSQLiteDatabase file(ArchivePath());
        sqlite3* db = file.Handle();
        if (sqlite3_exec(db, kCreateOutbox, nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return false;
        }
        Statement insert(db, "INSERT INTO Outbox (Origin, Name1, Group1, Comment, Execise, Shoots, Mark, DateTime) "
                             "VALUES (?,?,?,?,?,?,?,?);");
        if (!insert) {
            error = sqlite3_errmsg(db);
            return false;
        }
        int i = 1;
        for (const std::string* s : {&origin, &row.Name1, &row.Group1, &row.Comment, &row.Execise, &row.Shoots, &row.Mark,
                                     &row.DateTime})
            insert.Text(i++, *s);
        if (sqlite3_step(*insert) != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
            return false;
        }
        return true;
    } catch (const ArchiveDatabase::Err& e) {
        error = e.what();
        return false;
    }
}

// The rows waiting in the file, oldest first; none when the file has no outbox. Any other
// failure is an error: a locked or damaged file must not pass for an empty outbox.
bool ReadOutbox(CSQLiteDatabase& file, std::vector<Waiting>& rows, std::string& error) {
    rows.clear();
    sqlite3* db = file.Handle();
    auto fail = [&] {
        error = "не удается прочитать результаты, ждущие отправки в " + ArchivePath() + ": " + sqlite3_errmsg(db);
        rows.clear();
        return false;
    };
    Statement table(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Outbox';");
    if (!table) return fail();
    const int found = sqlite3_step(*table);
    if (found == SQLITE_DONE) return true;
    if (found != SQLITE_ROW) return fail();
    Statement select(db, "SELECT Id, Origin, Name1, Group1, Comment, Execise, Shoots, Mark, DateTime FROM Outbox ORDER BY Id;");
    if (!select) return fail();
    int rc;
    while ((rc = sqlite3_step(*select)) == SQLITE_ROW) {
        Waiting& w = rows.emplace_back();
        w.id = sqlite3_column_int64(*select, 0);
        w.origin = select.Column(1);
        w.row = {0,
                 select.Column(2),
                 select.Column(3),
                 select.Column(4),
                 select.Column(8),
                 select.Column(5),
                 select.Column(6),
                 select.Column(7)};
    }
    if (rc != SQLITE_DONE) return fail();
    return true;
}

// Sends the waiting rows through an open connection; each leaves the outbox once the server has
// it (a row sent before a crash and sent again is recognised by its origin).
SyncOutcome Send(CPostgresDatabase& server) {
    SyncOutcome out;
    if (!HasFile()) return out;
    try {
        CSQLiteDatabase file(ArchivePath());
        std::vector<Waiting> rows;
        if (!ReadOutbox(file, rows, out.error)) {
            out.unreadable = true;
            return out;
        }
        out.waiting = int(rows.size());
        for (const Waiting& w : rows) {
            if (server.InsertOnce(w.row, w.origin) != ArchiveDatabase::kOk) {
                out.error = server.LastError();
                break;
            }
            Statement remove(file.Handle(), "DELETE FROM Outbox WHERE Id = ?;");
            sqlite3_bind_int64(*remove, 1, w.id);
            if (!remove || sqlite3_step(*remove) != SQLITE_DONE) {
                out.error = sqlite3_errmsg(file.Handle());
                break;
            }
            ++out.sent;
            --out.waiting;
        }
    } catch (const ArchiveDatabase::Err& e) {
        out.error = e.what();
    }
    return out;
}

uint64_t Fnv1a(const ArchiveRow& row) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string* s : {&row.Name1, &row.Group1, &row.Comment, &row.DateTime, &row.Execise, &row.Shoots, &row.Mark}) {
        for (unsigned char c : *s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xFF) * 1099511628211ull;  // keeps "ab"+"" apart from "a"+"b"
    }
    return h;
}

}  // namespace

std::string NewOrigin() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::random_device random;
    char part[40];
    std::snprintf(part, sizeof part, "%08x%08x%08x%08x", random(), random(), random(), random());
    return std::string("outbox:") + host + ":" + part;
}

StoreOutcome StoreInArchive(const ShooterResult& result, const ExerciseDescription& exercise, const std::string& server) {
    return StoreInArchive(EncodeRow(result, exercise), server);
}

StoreOutcome StoreInArchive(const ArchiveRow& row, const std::string& server) {
    StoreOutcome out;
    if (server.empty()) {
        try {
            CSQLiteDatabase file(ArchivePath());
            if (file.InsertRow(row) == ArchiveDatabase::kOk) {
                out.kind = StoreOutcome::Stored;
                out.code = file.LastInsertedCode();
            } else {
                out.error = file.LastError();
            }
        } catch (const ArchiveDatabase::Err& e) {
            out.error = e.what();
        }
        return out;
    }
    // The origin is chosen before the first try, so that the row keeps it in the outbox: if the
    // server stored it but its answer was lost, sending it again stores nothing.
    const std::string origin = NewOrigin();
    std::string away;
    try {
        CPostgresDatabase db(server);
        Send(db);  // earlier results first; what cannot go now waits for the next time
        if (db.InsertOnce(row, origin) == ArchiveDatabase::kOk) {
            out.kind = StoreOutcome::Stored;
            return out;
        }
        if (!db.Lost()) {  // the server refused the row itself: waiting would not help
            out.error = db.LastError();
            return out;
        }
        away = db.LastError();
    } catch (const ArchiveDatabase::Err& e) {
        away = e.what();
    }
    std::string error;
    if (!Queue(row, origin, error)) {
        out.error = away + "\n" + error;
        return out;
    }
    out.kind = StoreOutcome::Queued;
    out.error = away;
    return out;
}

SyncOutcome SyncOutbox(const std::string& server) {
    SyncOutcome out;
    if (!HasFile()) return out;
    try {
        // Nothing waiting is the usual case: it costs no connection.
        CSQLiteDatabase file(ArchivePath());
        std::vector<Waiting> rows;
        if (!ReadOutbox(file, rows, out.error)) {
            out.unreadable = true;
            return out;
        }
        out.waiting = int(rows.size());
    } catch (const ArchiveDatabase::Err& e) {
        out.error = e.what();
        return out;
    }
    if (out.waiting == 0) return out;
    try {
        CPostgresDatabase db(server);
        return Send(db);
    } catch (const ArchiveDatabase::Err& e) {
        out.error = e.what();
        return out;
    }
}

PushOutcome PushArchive(const std::string& path, const std::string& server,
                        const std::function<void(int done, int total)>& progress) {
    PushOutcome out;
    // Opening a missing file would create an empty archive in its place.
    if (::access(path.c_str(), F_OK) != 0) {
        out.noFile = true;
        return out;
    }
    std::vector<ArchiveRow> rows;
    try {
        CSQLiteDatabase file(path);
        if (file.ForEachRow([&rows](const ArchiveRow& row) {
                rows.push_back(row);
                return true;
            }) != ArchiveDatabase::kOk) {
            out.error = file.LastError();
            return out;
        }
    } catch (const ArchiveDatabase::Err& e) {
        out.error = e.what();
        return out;
    }
    std::reverse(rows.begin(), rows.end());  // oldest first: the server's codes grow the same way
    out.total = int(rows.size());
    try {
        CPostgresDatabase db(server);
        // A batch is one transaction: a thousand rows cost one round of commits, and a push cut
        // short leaves whole batches, which the next push skips.
        constexpr size_t kBatch = 1000;
        for (size_t from = 0; from < rows.size(); from += kBatch) {
            const size_t to = std::min(rows.size(), from + kBatch);
            if (db.BeginBatch() != ArchiveDatabase::kOk) {
                out.error = db.LastError();
                return out;
            }
            int copied = 0;
            for (size_t i = from; i < to; ++i) {
                // The row's own key and texts name it: the same row of the same archive is
                // recognised at every push.
                char origin[64];
                std::snprintf(origin, sizeof origin, "push:%lld:%016llx", static_cast<long long>(rows[i].Code),
                              static_cast<unsigned long long>(Fnv1a(rows[i])));
                bool stored = false;
                if (db.InsertOnce(rows[i], origin, &stored) != ArchiveDatabase::kOk) {
                    out.error = db.LastError();
                    return out;
                }
                copied += stored;
            }
            if (db.EndBatch() != ArchiveDatabase::kOk) {
                out.error = db.LastError();
                return out;
            }
            out.copied += copied;
            out.skipped += int(to - from) - copied;
            if (progress) progress(int(to), out.total);
        }
    } catch (const ArchiveDatabase::Err& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace qorw
