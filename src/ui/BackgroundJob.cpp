/*
 * Join waits for the job thread, so destruction blocks until the work returns.
 */
#include "ui/BackgroundJob.h"

namespace qorw {

BackgroundJob::~BackgroundJob() { Join(); }

void BackgroundJob::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace qorw
