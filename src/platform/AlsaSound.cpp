// Sound through ALSA's "default" device. One worker thread plays one sound at a time in small
// chunks so that a newer request can cut it short. Opening the device is tried for every
// sound: with no device (a server, a CI machine) the open fails at once and nothing plays.
#include <alsa/asoundlib.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Sound.h"
#include "platform/WavFile.h"

namespace qorw {

namespace {

// ALSA reports a missing card on stderr at every open; a console without sound is normal.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

class AlsaSoundPlayer : public SoundPlayer {
public:
    AlsaSoundPlayer() : worker_([this] { Run(); }) { snd_lib_error_set_handler(SilentAlsaErrors); }
    ~AlsaSoundPlayer() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            cancel_ = true;
        }
        cv_.notify_all();
        worker_.join();
    }

    void Play(const std::string& path, PlayMode mode) override {
        std::unique_lock lock(mutex_);
        if (mode == PlayMode::AsyncNoStop && (playing_ || pending_)) return;
        pending_ = path;
        cancel_ = true;
        const uint64_t ticket = ++requested_;
        cv_.notify_all();
        if (mode == PlayMode::Sync) cv_.wait(lock, [&] { return finished_ >= ticket || quit_; });
    }

    void Stop() override {
        std::lock_guard lock(mutex_);
        pending_.reset();
        cancel_ = true;
        finished_ = requested_;
        cv_.notify_all();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            cv_.wait(lock, [&] { return quit_ || pending_; });
            if (quit_) return;
            const std::string path = *pending_;
            pending_.reset();
            cancel_ = false;
            playing_ = true;
            const uint64_t ticket = requested_;
            lock.unlock();
            try {
                PlayFile(path);
            } catch (...) {
                // A sound that cannot be played is silence; this thread serves the whole run.
            }
            lock.lock();
            playing_ = false;
            if (finished_ < ticket) finished_ = ticket;
            cv_.notify_all();
        }
    }

    bool Cancelled() {
        std::lock_guard lock(mutex_);
        return cancel_;
    }

    void PlayFile(const std::string& path) {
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
            if (Cancelled()) {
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

    std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<std::string> pending_;
    bool playing_ = false;
    bool cancel_ = false;
    bool quit_ = false;
    uint64_t requested_ = 0;
    uint64_t finished_ = 0;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeAlsaSoundPlayer() { return std::make_unique<AlsaSoundPlayer>(); }

}  // namespace qorw
