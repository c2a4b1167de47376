/*
 * Gives every caller one process-wide mutex, built on first use.
 */
#include "targets/DrawingLock.h"

namespace qorw {

std::mutex& DrawingLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace qorw
