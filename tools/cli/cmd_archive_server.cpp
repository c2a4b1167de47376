// qorw-cli archive sync | push: the archive on a server shared by several consoles.
#include <cstdio>

#include "CliCommand.h"
#include "archive/ArchiveOutbox.h"
#include "archive/CSQLiteDatabase.h"
#include "config/ServerAddress.h"
#include "config/Settings.h"

namespace qorw::cli {

namespace {

int NoServer(const char* command) {
    return UsageError(std::string("не задан сервер архива: ") + command +
                      " --archive АДРЕС (или ArchiveServer в qorw.cfg)");
}

// No words are accepted. The server is taken only from g_settings.ArchiveServer.
int RunSync(Args args) {
    if (!args.empty()) return UsageError("лишние параметры: " + args[0]);
    const std::string& server = g_settings.ArchiveServer;
    if (server.empty()) return NoServer("archive sync");
    const SyncOutcome out = SyncOutbox(server);
    // An outbox that cannot be read has no count to give: "0 waiting" would not be true.
    if (!out.unreadable) std::printf("отправлено: %d, ждут отправки: %d\n", out.sent, out.waiting);
    if (!out.error.empty()) {
        std::fprintf(stderr, "qorw-cli: %s\n", out.error.c_str());
        return 1;
    }
    return 0;
}

int RunPush(Args args) {
    if (!args.empty()) return UsageError("лишние параметры: " + args[0]);
    const std::string& server = g_settings.ArchiveServer;
    if (server.empty()) return NoServer("archive push");
    const std::string path = ArchivePath();
    // Each progress step is flushed so the count is seen while a long transfer runs.
    const PushOutcome out = PushArchive(path, server, [](int done, int total) {
        std::printf("%s: %d из %d\n", "перенесено", done, total);
        std::fflush(stdout);
    });
    // A missing local archive exits 0, the same as a sync with nothing waiting.
    if (out.noFile) {  // nothing to do, as for sync with nothing waiting
        std::printf("нечего переносить: файла архива %s нет\n", path.c_str());
        return 0;
    }
    // The summary is printed even when the transfer stopped, so the counts show how far it got.
    std::printf("записей в %s: %d, скопировано: %d, уже были на сервере: %d\n", path.c_str(), out.total, out.copied,
                out.skipped);
    if (!out.error.empty()) {
        // The server is shown through WithoutPassword rather than as stored in the settings.
        std::fprintf(stderr, "qorw-cli: перенос в %s прерван: %s\n", WithoutPassword(server).c_str(), out.error.c_str());
        return 1;
    }
    return 0;
}

// Both commands exit with 2 for surplus words or no server, 1 when the outbox or transfer reports
// an error, and 0 otherwise.
const CliRegistrar sync({"archive sync", "archive sync --archive АДРЕС     отправить на сервер результаты, ждущие в Qorw.db",
                         RunSync});
const CliRegistrar push({"archive push", "archive push --archive АДРЕС     скопировать записи Qorw.db на сервер архива",
                         RunPush});

}  // namespace

}  // namespace qorw::cli
