/*
 * Returns the installed player when one is set, otherwise an ALSA player that is built on the
 * first such call and kept for the whole run.
 */
#include "platform/Sound.h"

#include <atomic>
#include <mutex>

namespace qorw {

namespace {
std::atomic<SoundPlayer*> g_installed{nullptr};

SoundPlayer& DefaultPlayer() {
    static std::unique_ptr<SoundPlayer> player = MakeAlsaSoundPlayer();
    return *player;
}
}  // namespace

SoundPlayer& Sound() {
    if (SoundPlayer* p = g_installed.load()) return *p;
    return DefaultPlayer();
}

SoundPlayer* SetSoundPlayer(SoundPlayer* player) { return g_installed.exchange(player); }

}  // namespace qorw
