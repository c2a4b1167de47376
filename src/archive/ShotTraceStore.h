#pragma once
// The aim traces of stored results and their figures, in a table of their own beside Shooters:
// ShotTraces (Code, Shooter, Traces), keyed by the row's Code and the shooter (1 or 2). The rows
// of Shooters stay exactly as they are, so other tools read the file as before; an archive
// without the table simply has no traces. Each call opens the file for itself.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/TraceCodec.h"
#include "engine/ShooterResult.h"
#include "targets/TargetType.h"

namespace qorw {

// Stores the traces of result's scored shots (with their figures on the face of type) under
// code and shooter, creating the table when missing. A result without traces stores nothing
// and leaves the file alone. Empty when done, else why not.
std::string StoreShotTraces(const std::string& file, int64_t code, int shooter, const ShooterResult& result,
                            TargetType type);

enum class TraceLoad { found, none, failed };
// Reads the traces stored under code for shooter (0: the first shooter stored; shooter is set to
// the one read). none: no table, no row, or no such shooter; failed: the file or the stored
// bytes are damaged (error says which).
TraceLoad LoadShotTraces(const std::string& file, int64_t code, int& shooter, std::vector<StoredShotTrace>& out,
                         std::string* error = nullptr);

// Traces are kept beside the rows of the embedded file only: a shared server's rows have none.
bool ArchiveKeepsTraces();

// Puts the stored traces into result, shot by shot.
void AttachShotTraces(ShooterResult& result, const std::vector<StoredShotTrace>& stored);
// Puts the traces stored under code (its first shooter) into result; false when there are none
// or they cannot be read: the result is then shown as it always was.
bool AttachStoredTraces(const std::string& file, int64_t code, ShooterResult& result);

}  // namespace qorw
