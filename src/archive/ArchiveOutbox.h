#pragma once
// Results on their way to the archive server. A result stored while the server cannot be reached
// waits in the table Outbox of the console's own file Qorw.db and is sent when the server answers
// again. Every row carries an origin of its own that the server records with it, so a row whose
// acknowledgement was lost (a crash, a dropped line) is never stored twice.
#include <functional>
#include <string>

#include "archive/ArchiveRow.h"
#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

namespace qorw {

struct StoreOutcome {
    enum Kind { Stored, Queued, Failed } kind = Failed;
    std::string error;  // why it was queued, or why it failed
    int64_t code = 0;   // the row's Code when it went into the embedded file (its traces are keyed by it)
};

// Stores a row in the archive of server (a server address, or empty for the file Qorw.db).
// With a server, the rows waiting in the outbox go first; when the server cannot be reached the
// row joins them (Queued).
StoreOutcome StoreInArchive(const ArchiveRow& row, const std::string& server);
StoreOutcome StoreInArchive(const ShooterResult& result, const ExerciseDescription& exercise, const std::string& server);

struct SyncOutcome {
    int sent = 0;     // rows the server now has
    int waiting = 0;  // rows still in the outbox
    std::string error;  // empty when every row was sent
    bool unreadable = false;  // the outbox itself could not be read (error says why); nothing was sent
};
// Sends what waits in the outbox of Qorw.db to server, oldest first.
SyncOutcome SyncOutbox(const std::string& server);

// A text that names one row for good: where it was stored first, and a random part.
std::string NewOrigin();

// Copies every row of the file archive at path to server, oldest first, in batches; progress
// gets the rows done and the total after each batch. A row copied by an earlier push is not
// copied again. Returns the rows copied now; error says why it stopped early.
struct PushOutcome {
    int total = 0;
    int copied = 0;
    int skipped = 0;  // there already
    bool noFile = false;  // path is not there: nothing to copy, and nothing is created
    std::string error;
};
PushOutcome PushArchive(const std::string& path, const std::string& server,
                        const std::function<void(int done, int total)>& progress);

}  // namespace qorw
