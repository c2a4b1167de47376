#pragma once
// Window timers: a timer has an identifier, fires every interval until killed, and fires on
// the thread that owns the host. Starting an identifier that runs restarts it with the new
// interval. Start and Kill may be called from any thread.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace qorw {

class TimerHost {
public:
    using Handler = std::function<void(int id)>;
    virtual ~TimerHost() = default;
    virtual void Start(int id, uint32_t intervalMs) = 0;
    virtual void Kill(int id) = 0;
    virtual bool IsRunning(int id) const = 0;
};

// A host without an event loop: Poll() fires every timer that is due by the tick source
// (Ticks()), in order of due time. Tests drive it with a fake clock; the command-line tools
// poll it every millisecond.
class PolledTimerHost : public TimerHost {
public:
    explicit PolledTimerHost(Handler handler) : handler_(std::move(handler)) {}
    void Start(int id, uint32_t intervalMs) override;
    void Kill(int id) override;
    bool IsRunning(int id) const override;
    int RunningCount() const;
    // Fires what is due now; a timer late by several intervals fires once, as window timers do.
    // Returns the number of timers fired.
    int Poll();

private:
    struct Timer {
        uint32_t interval;
        uint32_t due;
    };
    Handler handler_;
    mutable std::mutex mutex_;
    std::map<int, Timer> timers_;
};

}  // namespace qorw
