/*
 * Turns an archive address into one sentence: for an empty address it counts the rows of the local
 * file, otherwise it asks the server to describe itself; a failure to open becomes the engine's
 * message.
 */
#include "archive/ArchiveCheck.h"

#include "archive/CPostgresDatabase.h"
#include "archive/CSQLiteDatabase.h"

namespace qorw {

std::string CheckArchiveServer(const std::string& server) {
    try {
        if (server.empty()) {
            CSQLiteDatabase file(ArchivePath());
            return "Архив в файле " + ArchivePath() + ", записей: " + std::to_string(file.Count());
        }
        CPostgresDatabase db(server);
        const std::string found = db.Describe();
        // An empty description means the connection worked but the archive could not be read, and
        // LastError says why.
        if (found.empty()) return "Сервер ответил, но архив на нем не читается: " + db.LastError();
        return "Соединение установлено: " + found;
    } catch (const ArchiveDatabase::Err& e) {
        return e.what();
    }
}

}  // namespace qorw
