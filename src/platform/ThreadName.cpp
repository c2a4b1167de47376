/*
 * Sets the calling thread's name, first cut to 15 characters plus the terminating zero.
 */
#include "platform/ThreadName.h"

#include <pthread.h>

#include <cstring>

namespace qorw {

void NameThisThread(const char* name) {
    char cut[16];
    std::strncpy(cut, name, sizeof cut - 1);
    cut[sizeof cut - 1] = '\0';
    pthread_setname_np(pthread_self(), cut);
}

}  // namespace qorw
