#pragma once
// A simulated trainer unit on a line: a pseudo-terminal whose slave a symbolic link names (so a
// program folder's "Ports/COM3" can point at it), or a real serial device. One thread reads the
// console's bytes, lets the unit answer, and writes the replies, paced at the wire's speed when
// asked and spoilt by the configured faults.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sim/ReadingSource.h"
#include "sim/TrainerUnit.h"

namespace qorw::sim {

// Rates (0..1) per reply: a wrong checksum, the address itself as sender, no reply, nine
// garbage bytes with a wrong checksum, a reply cut short, a reply 40 ms late (after the
// console's time-out).
struct FaultRates {
    double checksum = 0, sender = 0, silence = 0, garbage = 0, shortReply = 0, late = 0;
};
// "checksum=0.05,sender=0.02,silence=0.1,garbage=0.01,short=0.01,late=0.01"; false with a
// message.
bool ParseFaults(const std::string& list, FaultRates& out, std::string* error);
// "1,3,5" into the connected targets; false with a message.
bool ParseTargets(const std::string& list, std::array<bool, 5>& out, std::string* error);

struct SimConfig {
    UnitKind kind = UnitKind::basic;
    std::array<bool, 5> targets = {true, true, true, true, true};
    bool pace = false;  // delay each reply by the time its exchange takes at 57600 baud
    ShotReport shotReport = ShotReport::untilAcknowledged;
    FaultRates faults;
    std::string logPath;  // every byte received and every reply, with millisecond time stamps
};

class TrainerSim {
public:
    // Without a source the readings stay as set through WithUnit.
    explicit TrainerSim(SimConfig config, std::unique_ptr<ReadingSource> source = nullptr);
    ~TrainerSim();
    TrainerSim(const TrainerSim&) = delete;
    TrainerSim& operator=(const TrainerSim&) = delete;

    // Creates a pseudo-terminal and makes linkPath a symbolic link to its slave (replacing an
    // old link there).
    bool StartOnPty(const std::string& linkPath, std::string* error);
    // Answers on a real serial line (a null-modem rig).
    bool StartOnDevice(const std::string& device, std::string* error);
    // Stops answering and closes the line: for the console the device goes away.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    const std::string& SlavePath() const { return slavePath_; }

    // Runs f on the unit under the simulator's lock (test control and observation).
    template <typename F>
    auto WithUnit(F f) {
        std::lock_guard lock(mutex_);
        return f(unit_);
    }
    // Every byte received since the start (or the last ClearReceived).
    std::vector<uint8_t> Received() const;
    void ClearReceived();
    uint64_t Replies() const { return replies_; }
    // The next reply goes out this much later than it would.
    void DelayNextReply(int ms) { delayNextMs_ = ms; }

private:
    void Loop();
    void HandleByte(uint8_t b, std::chrono::steady_clock::time_point arrived);
    bool ApplyFault(std::vector<uint8_t>& reply, std::string& note, std::chrono::steady_clock::time_point& due);
    void Log(double ms, const char* dir, const uint8_t* bytes, size_t n, const std::string& note);
    double MsSinceStart(std::chrono::steady_clock::time_point t) const;

    SimConfig config_;
    std::unique_ptr<ReadingSource> source_;
    TrainerUnit unit_;
    mutable std::mutex mutex_;
    std::vector<uint8_t> received_;
    std::mt19937 random_{77u};
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> replies_{0};
    std::atomic<int> delayNextMs_{0};
    int fd_ = -1;       // the line the console talks on (pty master or device)
    int slaveFd_ = -1;  // held open so the master never sees a hang-up between console sessions
    std::string slavePath_, linkPath_;
    std::FILE* log_ = nullptr;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace qorw::sim
