#pragma once
// "Проверить" of the settings: what an archive address leads to, in a sentence for the instructor.
#include <string>

namespace qorw {

// Connects to the server (empty: the file Qorw.db) and says what it found: the server, the
// database, the user and how many results the archive holds, or why it could not connect.
std::string CheckArchiveServer(const std::string& server);

}  // namespace qorw
