#pragma once
// One lock for all target and statistics windows: it serialises the re-creation of their
// off-screen images, so a resize never races another window's rebuild.
#include <mutex>

namespace qorw {

std::mutex& DrawingLock();

}  // namespace qorw
