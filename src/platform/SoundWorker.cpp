// The sound player: one worker thread plays one sound at a time through an output, so that a
// newer request can cut the sound short, or wait for it to end.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Sound.h"

namespace qorw {

namespace {

class WorkerSoundPlayer : public SoundPlayer {
public:
    WorkerSoundPlayer(SoundOutput output, std::chrono::milliseconds waitLimit)
        : output_(std::move(output)), waitLimit_(waitLimit), worker_([this] { Run(); }) {}
    ~WorkerSoundPlayer() override {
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
        const bool busy = playing_ || pending_;
        if (mode == PlayMode::AsyncNoStop && busy) return;
        if (mode == PlayMode::AsyncAfterCurrent && busy) {
            waiting_ = Waiting{path, std::chrono::steady_clock::now() + waitLimit_};
            cv_.notify_all();
            return;
        }
        if (mode == PlayMode::Sync) waiting_.reset();
        pending_ = path;
        cancel_ = true;
        const uint64_t ticket = ++requested_;
        cv_.notify_all();
        if (mode == PlayMode::Sync) cv_.wait(lock, [&] { return finished_ >= ticket || quit_; });
    }

    void Stop() override {
        std::lock_guard lock(mutex_);
        pending_.reset();
        waiting_.reset();
        cancel_ = true;
        finished_ = requested_;
        cv_.notify_all();
    }

private:
    struct Waiting {
        std::string path;
        std::chrono::steady_clock::time_point deadline;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            cv_.wait(lock, [&] { return quit_ || pending_ || waiting_; });
            if (quit_) return;
            std::string path;
            if (pending_) {
                path = *pending_;
                pending_.reset();
            } else {
                // Nothing plays any more: a waiting sound starts now, unless it waited too long.
                const bool inTime = std::chrono::steady_clock::now() <= waiting_->deadline;
                path = waiting_->path;
                waiting_.reset();
                if (!inTime) continue;
            }
            cancel_ = false;
            playing_ = true;
            const uint64_t ticket = requested_;
            lock.unlock();
            try {
                output_(path, [this] { return Cancelled(); });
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

    const SoundOutput output_;
    const std::chrono::milliseconds waitLimit_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<std::string> pending_;  // starts next, cutting the sound that plays
    std::optional<Waiting> waiting_;      // starts when nothing plays any more
    bool playing_ = false;
    bool cancel_ = false;
    bool quit_ = false;
    uint64_t requested_ = 0;
    uint64_t finished_ = 0;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<SoundPlayer> MakeSoundPlayer(SoundOutput output, std::chrono::milliseconds waitLimit) {
    return std::make_unique<WorkerSoundPlayer>(std::move(output), waitLimit);
}

}  // namespace qorw
