#pragma once
// Playing the console's WAV sounds. Every call returns quickly when there is no audio device.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace qorw {

enum class PlayMode {
    Async,        // start now, interrupting whatever plays
    Sync,         // interrupt whatever plays, return when this sound has ended
    AsyncNoStop,  // start now unless a sound is still playing, then do nothing
    // Start as soon as no sound plays, never cutting one short; given up when the sound playing
    // has not ended within the wait limit (10 s) of the request. A newer such request takes the
    // place of one still waiting; a synchronous sound and Stop drop it.
    AsyncAfterCurrent,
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

// Plays one file to its end, or until `cancelled` answers true (asked every few milliseconds).
using SoundOutput = std::function<void(const std::string& path, const std::function<bool()>& cancelled)>;

// A player with one worker thread that plays one sound at a time through `output`.
std::unique_ptr<SoundPlayer> MakeSoundPlayer(SoundOutput output,
                                             std::chrono::milliseconds waitLimit = std::chrono::seconds(10));
// The player on ALSA's "default" device.
std::unique_ptr<SoundPlayer> MakeAlsaSoundPlayer();

}  // namespace qorw
