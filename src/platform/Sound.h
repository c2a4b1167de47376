#pragma once
// Playing the console's WAV sounds. Every call returns quickly when there is no audio device.
#include <memory>
#include <string>

namespace qorw {

enum class PlayMode {
    Async,        // start now, interrupting whatever plays
    Sync,         // interrupt whatever plays, return when this sound has ended
    AsyncNoStop,  // start now unless a sound is still playing, then do nothing
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // A file that is missing or not a playable WAV plays nothing (no default sound).
    virtual void Play(const std::string& path, PlayMode mode) = 0;
    virtual void Stop() = 0;
};

// The process-wide player: the ALSA backend unless a test installed another.
SoundPlayer& Sound();
// Installs a player (nullptr restores the default); returns the previous one installed.
SoundPlayer* SetSoundPlayer(SoundPlayer* player);

std::unique_ptr<SoundPlayer> MakeAlsaSoundPlayer();

}  // namespace qorw
