/*
 * Insert encodes a result and hands the row to the engine's InsertRow, and Decode unpacks the
 * current row. OpenArchive picks the file engine for an empty address and the server engine
 * otherwise.
 */
#include "archive/ArchiveDatabase.h"

#include "archive/CPostgresDatabase.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/RowCodec.h"
#include "config/ServerAddress.h"
#include "config/Settings.h"

namespace qorw {

int ArchiveDatabase::Insert(const ShooterResult& result, const ExerciseDescription& exercise) {
    return InsertRow(EncodeRow(result, exercise));
}

int ArchiveDatabase::Decode(ExerciseDescription& exercise, ShooterResult& result) const {
    DecodeRow(row_, exercise, result);
    return kOk;
}

std::string ArchiveName() {
    // The password is stripped so that the name can appear in messages.
    return g_settings.ArchiveServer.empty() ? ArchivePath() : WithoutPassword(g_settings.ArchiveServer);
}

std::unique_ptr<ArchiveDatabase> OpenArchive(const std::string& server) {
    if (server.empty()) return std::make_unique<CSQLiteDatabase>(ArchivePath());
    return std::make_unique<CPostgresDatabase>(server);
}

std::unique_ptr<ArchiveDatabase> OpenArchive() { return OpenArchive(g_settings.ArchiveServer); }

}  // namespace qorw
