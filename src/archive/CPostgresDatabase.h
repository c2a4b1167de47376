#pragma once
// The results archive on a PostgreSQL server that several consoles share: the same table
// Shooters, the same rows and the same cursor as the embedded file, with the Code handed out by
// the server so that consoles storing at the same moment never clash. Every value travels as a
// bound parameter.
#include <string>

#include "archive/ArchiveDatabase.h"

struct pg_conn;
struct pg_result;

namespace qorw {

class CPostgresDatabase : public ArchiveDatabase {
public:
    // Connects (a connection string or URI, as libpq takes them; the password comes from the
    // user's ~/.pgpass or service file) and creates the table when the server lacks it. Throws
    // Err with the server's (or libpq's) message.
    explicit CPostgresDatabase(const std::string& conninfo);
    ~CPostgresDatabase() override;
    CPostgresDatabase(const CPostgresDatabase&) = delete;
    CPostgresDatabase& operator=(const CPostgresDatabase&) = delete;

    int InsertRow(const ArchiveRow& row) override;
    int BeginBatch() override;
    int EndBatch() override;
    int Count() override;
    int ForEachRow(const std::function<bool(const ArchiveRow&)>& visit, int64_t limit = -1) override;
    int First() override;
    int Next() override;
    int Fetch() override;

    // Stores the row unless a row of the same origin (a text naming where it comes from, unique
    // for every row sent) was stored before: a row sent again after a lost acknowledgement is
    // not stored twice. kOk in both cases; stored says which.
    int InsertOnce(const ArchiveRow& row, const std::string& origin, bool* stored = nullptr);

    // The connection to the server is gone (it stopped, the network failed): what failed last
    // failed for that reason, not because of the row or the query.
    bool Lost() const;
    // What the server is: "PostgreSQL 15.4 ..., база qorw, пользователь ..."; empty on failure.
    std::string Describe();

private:
    struct Query;
    pg_result* Run(const std::string& sql, const Query& params);
    int Fail(pg_result* result, int code = -1);
    int SelectRows(const std::string& tail, const ArchiveFilter::Value* extra, int64_t limit,
                   const std::function<bool()>& each);
    int FetchEnded(int rc);
    bool EnsureTable(const char* name, const char* create);

    pg_conn* conn_ = nullptr;
    bool originTable_ = false;
    bool lost_ = false;  // the last failure was the connection's
};

// The condition text with each '?' outside quotes replaced by $first, $first+1, ...: the
// archive's filters are written once, with SQLite's placeholders.
std::string NumberedPlaceholders(const std::string& condition, int first = 1);

}  // namespace qorw
