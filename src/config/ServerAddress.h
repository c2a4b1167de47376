#pragma once
// The address of the archive server as the ArchiveServer setting holds it: a connection string
// ("host=... dbname=...") or a URI ("postgresql://user@host/db").
#include <string>

namespace qorw {

// The address as it may be written to a file: without a password (the user's ~/.pgpass or
// service file holds that), otherwise as typed. An address libpq cannot parse loses its password
// parts all the same, and comes back "" when where a password ends cannot be told.
std::string WithoutPassword(const std::string& conninfo);

}  // namespace qorw
