// Sound through ALSA's "default" device, written in small chunks so that a newer request can
// cut it short. Opening the device is tried for every sound: with no device (a server, a CI
// machine) the open fails at once and nothing plays.
#include <alsa/asoundlib.h>

#include <optional>

#include "platform/Sound.h"
#include "platform/WavFile.h"

namespace qorw {

namespace {

// ALSA reports a missing card on stderr at every open; a console without sound is normal.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void PlayAlsaFile(const std::string& path, const std::function<bool()>& cancelled) {
    std::optional<WavSound> wav = LoadWav(path);
    if (!wav || wav->data.empty()) return;
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return;
    const snd_pcm_format_t format = wav->bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(wav->channels),
                           unsigned(wav->sampleRate), 1, 100000) < 0) {
        snd_pcm_close(pcm);
        return;
    }
    const size_t frameBytes = size_t(wav->FrameBytes());
    const size_t totalFrames = wav->data.size() / frameBytes;
    const size_t chunk = size_t(wav->sampleRate / 50);  // 20 ms
    size_t done = 0;
    bool cut = false;
    while (done < totalFrames) {
        if (cancelled()) {
            cut = true;
            break;
        }
        const size_t n = std::min(chunk, totalFrames - done);
        snd_pcm_sframes_t w = snd_pcm_writei(pcm, wav->data.data() + done * frameBytes, n);
        if (w < 0) w = snd_pcm_recover(pcm, int(w), 1);
        if (w < 0) break;
        done += size_t(w);
    }
    if (cut)
        snd_pcm_drop(pcm);
    else
        snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
}

}  // namespace

std::unique_ptr<SoundPlayer> MakeAlsaSoundPlayer() {
    snd_lib_error_set_handler(SilentAlsaErrors);
    return MakeSoundPlayer(PlayAlsaFile);
}

}  // namespace qorw
