#pragma once
// What the series benchmarks share: a simulated unit's shooters that fire on a fixed beat, the
// shot frames of the simulator's log, percentiles, and a player that plays nothing.
#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "link/LinkState.h"
#include "platform/Sound.h"
#include "sim/ReadingSource.h"
#include "support/Wire.h"
#include "targets/TargetType.h"
#include "zeroing/Zeroing.h"

namespace qorw::bench {

using Clock = std::chrono::steady_clock;

inline double SteadyMs(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

inline double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// CPU time of this process's live threads by their part in the console, from their names: the
// GUI thread (the process's first), the reader, the shooter threads, the rest (the simulator
// and other helpers included). A thread that has ended is no longer listed.
struct ThreadCpuSplit {
    double gui = 0, reader = 0, shooters = 0, rest = 0;
    ThreadCpuSplit operator-(const ThreadCpuSplit& o) const {
        return {gui - o.gui, reader - o.reader, shooters - o.shooters, rest - o.rest};
    }
};

inline ThreadCpuSplit ThreadCpuByPart() {
    ThreadCpuSplit split;
    const std::string self = std::to_string(getpid());
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return split;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::ifstream stat(task + "/schedstat"), comm(task + "/comm");
        double ns = 0;
        std::string name;
        if (!(stat >> ns)) continue;
        std::getline(comm, name);
        const double ms = ns / 1e6;
        if (self == e->d_name) split.gui += ms;
        else if (name == "qorw-reader") split.reader += ms;
        else if (name.rfind("qorw-shooter", 0) == 0) split.shooters += ms;
        else split.rest += ms;
    }
    closedir(dir);
    return split;
}

// Shooters on targets 1..targets that hold around a point of their own, with a signal level
// that moves on every reading as a real one does, and a shot per target every periodMs,
// staggered between the targets. It runs on the simulator's thread, so it also learns where
// the simulator's clock starts on the steady clock (a byte is stamped before Update sees it).
class ShootingSource : public sim::ReadingSource {
public:
    ShootingSource(int targets, uint32_t periodMs) : targets_(targets), periodMs_(periodMs) {}

    void Update(sim::TrainerUnit& unit, uint32_t ms) override {
        const double now = SteadyMs(Clock::now());
        simStart_ = std::min(simStart_.load(), now - ms);
        if (!firing_) return;
        for (int t = 1; t <= targets_; ++t) {
            const double a = ms / 1000.0 + t;
            const auto x = int16_t(300 * std::sin(a * 1.7) + 60 * std::sin(a * 7.1));
            const auto y = int16_t(300 * std::cos(a * 1.3) + 60 * std::cos(a * 6.3));
            const auto level = uint16_t(4000 + 120 * std::sin(ms * 0.37 + t));
            unit.SetReading(t, 1, sim::Reading{x, y, level});
            const uint32_t phase = (ms + periodMs_ / uint32_t(targets_) * uint32_t(t)) / periodMs_ + 1;
            if (phase != lastPhase_[t - 1]) {
                // The first period only starts the count: its shot could come too soon after.
                if (lastPhase_[t - 1] != 0) unit.RaiseShot(t, 1);
                lastPhase_[t - 1] = phase;
            }
        }
    }
    double SimStart() const { return simStart_; }
    std::atomic<bool> firing_{false};

private:
    const int targets_;
    const uint32_t periodMs_;
    std::atomic<double> simStart_{1e300};
    uint32_t lastPhase_[5] = {};
};

// Another source as it is, keeping count of the CPU time of the simulator's thread, which a
// benchmark of the console in the same process takes out of its figures.
class MeteredSource : public sim::ReadingSource {
public:
    explicit MeteredSource(std::unique_ptr<sim::ReadingSource> inner) : inner_(std::move(inner)) {}
    void Update(sim::TrainerUnit& unit, uint32_t ms) override {
        inner_->Update(unit, ms);
        cpuMs_ = ThreadCpuMs();
    }
    double CpuMs() const { return cpuMs_; }
    sim::ReadingSource& Inner() { return *inner_; }

private:
    std::unique_ptr<sim::ReadingSource> inner_;
    std::atomic<double> cpuMs_{0};
};

class NullSound : public SoundPlayer {
public:
    void Play(const std::string&, PlayMode) override {}
    void Stop() override {}
};

// The console's process-wide data as start-up leaves them, for a unit on COM3 of the program
// folder, without sound for the benchmark's lifetime.
class QuietConsole {
public:
    QuietConsole() : previous_(SetSoundPlayer(&quiet_)) {
        ResetLinkData();
        SetDefaultSettings(g_settings);
        g_settings.SerialPort = 3;
        // The aim traces are kept as a console keeps them by default; QORW_BENCH_TRACE_KEEP_BEFORE=0
        // measures the series without them, for the figure beside.
        if (const char* keep = std::getenv("QORW_BENCH_TRACE_KEEP_BEFORE")) g_settings.TraceKeepBefore = uint32_t(std::atoi(keep));
        InitZeroingTable();
        BuildTargetTypeList();
    }
    ~QuietConsole() { SetSoundPlayer(previous_); }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    NullSound quiet_;
    SoundPlayer* previous_;
};

// Simulator times (ms since its start) of the reply frames that carried a shot: of target
// 1..5 (the sender nibble), or of every target when target is 0.
inline std::vector<double> ShotFrames(const std::string& log, int target = 0) {
    std::vector<double> out;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        double ms;
        char dir[4];
        unsigned b0;
        if (std::sscanf(line.c_str(), "%lf %3s %x", &ms, dir, &b0) != 3 || std::string(dir) != "tx") continue;
        if ((b0 & 0x80) && (target == 0 || int(b0 & 0x0F) == target)) out.push_back(ms);
    }
    return out;
}

// Each stamp after the last frame before it (both on one clock), in the order of the stamps.
inline void AddDelays(const std::vector<double>& frames, const std::vector<double>& stamps, std::vector<double>& out) {
    size_t f = 0;
    for (double stamp : stamps) {
        while (f + 1 < frames.size() && frames[f + 1] <= stamp) ++f;
        if (f < frames.size() && frames[f] <= stamp) out.push_back(stamp - frames[f]);
    }
}

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

inline double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }

}  // namespace qorw::bench
