#include "archive/CPostgresDatabase.h"

#include <libpq-fe.h>

#include <optional>
#include <vector>

#include "archive/NumberText.h"
#include "config/TextFile.h"

namespace qorw {

namespace {

// Code is handed out by the server, growing, whatever number of consoles insert at once; the
// names are quoted so that the table and its columns keep the names the embedded file uses.
constexpr const char* kCreateShooters =
    "CREATE TABLE IF NOT EXISTS \"Shooters\" (\"Code\" bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
    "\"Name1\" text, \"Group1\" text, \"Comment\" text, \"Execise\" text, \"Shoots\" text, \"Mark\" text, "
    "\"DateTime\" text)";
// Which rows came from an outbox or another archive, so that none is stored twice.
constexpr const char* kCreateOrigin = "CREATE TABLE IF NOT EXISTS \"ShootersOrigin\" (\"Origin\" text PRIMARY KEY)";

constexpr const char* kSelect =
    "SELECT \"Code\", \"Name1\", \"Group1\", \"Comment\", \"DateTime\", \"Execise\", \"Shoots\", \"Mark\" "
    "FROM \"Shooters\"";
constexpr const char* kInsertColumns =
    "INSERT INTO \"Shooters\" (\"Name1\", \"Group1\", \"Comment\", \"Execise\", \"Shoots\", \"Mark\", \"DateTime\")";

constexpr Oid kText = 25;
constexpr Oid kBigint = 20;

// A server that does not answer within this many seconds counts as away, unless the address
// says otherwise.
constexpr const char* kConnectTimeout = "5";

std::string Message(const char* text) {
    std::string m = text ? text : "";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return m;
}

}  // namespace

std::string NumberedPlaceholders(const std::string& condition, int first) {
    std::string out;
    out.reserve(condition.size() + 8);
    char quote = 0;
    for (char c : condition) {
        if (quote) {
            if (c == quote) quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += '$' + std::to_string(first++);
        } else {
            out += c;
        }
    }
    return out;
}

struct CPostgresDatabase::Query {
    std::vector<std::optional<std::string>> values;
    std::vector<Oid> types;

    void Add(const ArchiveFilter::Value& v) {
        if (const std::string* s = std::get_if<std::string>(&v)) {
            // The server keeps UTF-8 only; the Windows-1251 spelling the filters add for rows of
            // older files can match nothing here, and as NULL it matches nothing.
            values.push_back(IsValidUtf8(*s) ? std::optional<std::string>(*s) : std::nullopt);
            types.push_back(kText);
        } else {
            values.push_back(std::to_string(std::get<int64_t>(v)));
            types.push_back(kBigint);
        }
    }
    void AddText(const std::string& s) { Add(ArchiveFilter::Value(s)); }
    // A text to store. The server keeps UTF-8 only; text that is not UTF-8 came from an older
    // installation in Windows-1251 and is stored as that, never dropped.
    void AddStored(const std::string& s) {
        values.push_back(IsValidUtf8(s) ? s : Cp1251ToUtf8(s));
        types.push_back(kText);
    }
};

CPostgresDatabase::CPostgresDatabase(const std::string& conninfo) {
    // The address comes first so that what it says wins over the defaults before it; the
    // encoding comes last because the rows are UTF-8 whatever the address asks.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {kConnectTimeout, "qorw", conninfo.c_str(), "UTF8", nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const std::string message =
            "Сервер архива недоступен: " + (conn_ ? Message(PQerrorMessage(conn_)) : std::string("нет памяти для соединения"));
        PQfinish(conn_);
        conn_ = nullptr;
        throw Err(message);
    }
    // The server's notices (a table already there, a connection ending) are no news for the
    // instructor; errors come back with the calls.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    if (!EnsureTable("Shooters", kCreateShooters)) {
        const std::string message = lastError_;
        PQfinish(conn_);
        conn_ = nullptr;
        throw Err(message);
    }
}

CPostgresDatabase::~CPostgresDatabase() { PQfinish(conn_); }

bool CPostgresDatabase::Lost() const { return lost_ || !conn_ || PQstatus(conn_) == CONNECTION_BAD; }

// Creates the table when it is missing. A user who may not create tables can still use one
// that is there, and two consoles creating it at the same moment both go on.
bool CPostgresDatabase::EnsureTable(const char* name, const char* create) {
    Query q;
    q.AddText(std::string("\"") + name + "\"");
    pg_result* found = Run("SELECT to_regclass($1) IS NOT NULL", q);
    const bool exists = found && PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) == 1 &&
                        PQgetvalue(found, 0, 0)[0] == 't';
    if (!found || PQresultStatus(found) != PGRES_TUPLES_OK) {
        Fail(found);
        return false;
    }
    PQclear(found);
    if (exists) return true;
    pg_result* created = Run(create, {});
    if (PQresultStatus(created) == PGRES_COMMAND_OK) {
        PQclear(created);
        return true;
    }
    const char* state = PQresultErrorField(created, PG_DIAG_SQLSTATE);
    const std::string code = state ? state : "";
    if (code == "42P07" || code == "23505") {  // the other console was quicker
        PQclear(created);
        return true;
    }
    Fail(created);
    return false;
}

pg_result* CPostgresDatabase::Run(const std::string& sql, const Query& params) {
    std::vector<const char*> values;
    values.reserve(params.values.size());
    for (const std::optional<std::string>& v : params.values) values.push_back(v ? v->c_str() : nullptr);
    return PQexecParams(conn_, sql.c_str(), int(values.size()), params.types.data(), values.data(), nullptr, nullptr,
                        0);
}

// Records the server's message; a query the server rejects as written (class 42: syntax, an
// unknown column) is a prepare failure, anything else a failed step. The result is freed.
int CPostgresDatabase::Fail(pg_result* result, int code) {
    lastError_ = Message(result ? PQresultErrorMessage(result) : nullptr);
    if (lastError_.empty()) lastError_ = Message(PQerrorMessage(conn_));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string sqlState = state ? state : "";
    // The first call after the server went away fails before libpq marks the connection bad: an
    // error the server did not send (no state), a broken connection (08) or a server shutting
    // down (57P01..57P03) all mean the server is away, not that the call was wrong.
    lost_ = PQstatus(conn_) == CONNECTION_BAD || sqlState.empty() || sqlState.rfind("08", 0) == 0 ||
            sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03";
    if (code < 0) code = sqlState.rfind("42", 0) == 0 ? kPrepareFailed : kStepFailed;
    PQclear(result);
    end_ = true;
    return code;
}

int CPostgresDatabase::InsertRow(const ArchiveRow& row) {
    Query q;
    for (const std::string* s : {&row.Name1, &row.Group1, &row.Comment, &row.Execise, &row.Shoots, &row.Mark, &row.DateTime})
        q.AddStored(*s);
    pg_result* r = Run(std::string(kInsertColumns) + " VALUES ($1, $2, $3, $4, $5, $6, $7)", q);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) return Fail(r);
    PQclear(r);
    return kOk;
}

int CPostgresDatabase::InsertOnce(const ArchiveRow& row, const std::string& origin, bool* stored) {
    if (stored) *stored = false;
    if (!originTable_) {
        if (!EnsureTable("ShootersOrigin", kCreateOrigin)) return kStepFailed;
        originTable_ = true;
    }
    Query q;
    for (const std::string* s : {&row.Name1, &row.Group1, &row.Comment, &row.Execise, &row.Shoots, &row.Mark, &row.DateTime})
        q.AddStored(*s);
    q.AddText(origin);
    // One statement, so one transaction: the origin is recorded exactly when the row is stored.
    // A second sender of the same origin waits for the first and then stores nothing.
    pg_result* r = Run(
        "WITH o AS (INSERT INTO \"ShootersOrigin\" (\"Origin\") VALUES ($8) ON CONFLICT DO NOTHING RETURNING 1) " +
            std::string(kInsertColumns) + " SELECT $1, $2, $3, $4, $5, $6, $7 FROM o",
        q);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) return Fail(r);
    if (stored) *stored = std::string(PQcmdTuples(r)) == "1";
    PQclear(r);
    return kOk;
}

int CPostgresDatabase::BeginBatch() {
    pg_result* r = Run("BEGIN", {});
    if (PQresultStatus(r) != PGRES_COMMAND_OK) return Fail(r, kStepFailed);
    PQclear(r);
    return kOk;
}

int CPostgresDatabase::EndBatch() {
    pg_result* r = Run("COMMIT", {});
    // COMMIT of a transaction that failed on the way answers ROLLBACK: nothing was stored.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK && std::string(PQcmdStatus(r)) == "COMMIT";
    if (!ok) {
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            lastError_ = "транзакция отменена";
            PQclear(r);
            return kStepFailed;
        }
        return Fail(r, kStepFailed);
    }
    PQclear(r);
    return kOk;
}

int CPostgresDatabase::Count() {
    Query q;
    for (const ArchiveFilter::Value& v : filter_.values) q.Add(v);
    std::string sql = "SELECT count(*) FROM \"Shooters\"";
    if (!filter_.Empty()) sql += " WHERE " + NumberedPlaceholders(filter_.condition);
    pg_result* r = Run(sql, q);
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
        Fail(r);
        return 0;
    }
    const int n = int(TextToInt64(PQgetvalue(r, 0, 0)));
    PQclear(r);
    return n;
}

// Runs kSelect with the filter, then tail (ORDER BY ...), extra bound after the filter's values,
// and copies each row into the current row before each(); each returns false to stop.
int CPostgresDatabase::SelectRows(const std::string& tail, const ArchiveFilter::Value* extra, int64_t limit,
                                  const std::function<bool()>& each) {
    Query q;
    for (const ArchiveFilter::Value& v : filter_.values) q.Add(v);
    std::string sql = kSelect;
    const int next = int(filter_.values.size()) + 1;
    if (!filter_.Empty() && extra)
        sql += " WHERE ((" + NumberedPlaceholders(filter_.condition) + ") AND (\"Code\" < $" + std::to_string(next) + "))";
    else if (!filter_.Empty())
        sql += " WHERE " + NumberedPlaceholders(filter_.condition);
    else if (extra)
        sql += " WHERE (\"Code\" < $" + std::to_string(next) + ")";
    if (extra) q.Add(*extra);
    sql += tail;
    if (limit >= 0) sql += " LIMIT " + std::to_string(limit);
    // Row by row as the server sends them: the caller's work on one row (a workbook's cells)
    // overlaps the server producing the next, and a long export never holds every row at once.
    std::vector<const char*> values;
    for (const std::optional<std::string>& v : q.values) values.push_back(v ? v->c_str() : nullptr);
    if (!PQsendQueryParams(conn_, sql.c_str(), int(values.size()), q.types.data(), values.data(), nullptr, nullptr, 0) ||
        !PQsetSingleRowMode(conn_))
        return Fail(PQgetResult(conn_));
    int rows = 0;
    bool wanted = true;
    pg_result* failed = nullptr;
    while (pg_result* r = PQgetResult(conn_)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_SINGLE_TUPLE && wanted && !failed) {
            auto text = [r](int column) { return std::string_view(PQgetvalue(r, 0, column), size_t(PQgetlength(r, 0, column))); };
            row_.Code = TextToInt64(text(0));
            row_.Name1.assign(text(1));
            row_.Group1.assign(text(2));
            row_.Comment.assign(text(3));
            row_.DateTime.assign(text(4));
            row_.Execise.assign(text(5));
            row_.Shoots.assign(text(6));
            row_.Mark.assign(text(7));
            ++rows;
            wanted = each();
        } else if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && !failed) {
            failed = r;  // the rows before it were handed over; the failure is still one
            continue;
        }
        PQclear(r);  // the rest of the rows after a stop are read and dropped: the connection stays usable
    }
    if (failed) return Fail(failed);
    return rows > 0 ? kOk : kNoFurtherRow;
}

int CPostgresDatabase::ForEachRow(const std::function<bool(const ArchiveRow&)>& visit, int64_t limit) {
    const int rc = SelectRows(" ORDER BY \"Code\" DESC", nullptr, limit, [&] { return visit(row_); });
    if (rc != kOk && rc != kNoFurtherRow) return rc;
    end_ = true;
    return kOk;
}

int CPostgresDatabase::First() {
    const int rc = SelectRows(" ORDER BY \"Code\" DESC", nullptr, 1, [] { return true; });
    if (rc == kOk) end_ = false;
    return rc == kNoFurtherRow ? kOk : rc;
}

int CPostgresDatabase::Next() {
    const ArchiveFilter::Value code = int64_t(row_.Code);
    const int rc = SelectRows(" ORDER BY \"Code\" DESC", &code, 1, [] { return true; });
    end_ = rc != kOk;
    return rc;
}

int CPostgresDatabase::Fetch() {
    if (!filter_.Empty()) return FetchEnded(SelectRows("", nullptr, -1, [] { return true; }));
    // Without a filter the current Code is the key.
    ArchiveFilter keep = std::move(filter_);
    filter_ = ArchiveFilter::ByCode(row_.Code);
    const int rc = SelectRows("", nullptr, -1, [] { return true; });
    filter_ = std::move(keep);
    return FetchEnded(rc);
}

int CPostgresDatabase::FetchEnded(int rc) {
    if (rc != kNoFurtherRow) return rc;
    // Nothing matched: not a failure of the server, so no error to tell.
    end_ = true;
    lastError_.clear();
    return kStepFailed;
}

std::string CPostgresDatabase::Describe() {
    pg_result* r = Run("SELECT version(), current_database(), current_user, (SELECT count(*) FROM \"Shooters\")", {});
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
        Fail(r);
        return {};
    }
    std::string version = PQgetvalue(r, 0, 0);
    if (const size_t comma = version.find(','); comma != std::string::npos) version.resize(comma);
    const std::string out = version + ", база " + PQgetvalue(r, 0, 1) + ", пользователь " + PQgetvalue(r, 0, 2) +
                            ", записей в архиве: " + PQgetvalue(r, 0, 3);
    PQclear(r);
    return out;
}

}  // namespace qorw
