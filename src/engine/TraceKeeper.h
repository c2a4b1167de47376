#pragma once
// Keeps one shooter's aim samples in a ring and cuts each shot's trace out of it: the approach
// (back to when the aim began, at least keepBefore ms), the shot, and the follow-through (1 s,
// cut short by the next shot or the end of the series). The ring is allocated once; a sample
// costs three stores, whatever the length of the trace. Not thread-safe: the shooter thread owns
// it and writes the finished trace under its own lock.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ShotTrace.h"

namespace qorw {

class TraceKeeper {
public:
    static constexpr int kCapacity = 8192;  // over a minute of samples at 115 a second
    static constexpr uint32_t kFollowThroughMs = 1000;
    // An aim that began long before the shot is kept back to its start, but no further than this.
    static constexpr uint32_t kLongestApproachMs = 30000;

    TraceKeeper();

    // A new series at now; keepBeforeMs 0 keeps no traces, and more than kLongestApproachMs
    // keeps that much (the setting is read unbounded; 2^31 ms or more would wrap to nothing).
    void Start(uint32_t now, uint32_t keepBeforeMs);
    bool Enabled() const { return keepBeforeMs_ > 0; }

    // One sample: visible when the aim was seen (x, y in target units). True when the open
    // trace has its whole follow-through and is to be closed with Close().
    bool Sample(uint32_t now, bool visible, double x, double y);
    // A shot at now (its sample already given): closes the open trace before now and starts the
    // shot's own, written into into when it closes. into must stay where it is until then.
    void Open(uint32_t now, int64_t shotTimeMs, ShotTrace* into);
    bool HasOpenTrace() const { return open_ != nullptr; }
    // Writes the open trace into its ShotTrace (the samples up to lastIncluded or the end of the
    // follow-through, whichever is first) and forgets it.
    void Close(uint32_t lastIncluded);

private:
    struct Stamped {
        uint32_t at;
        float x, y;
    };
    // Samples taken in [from, to], oldest first, as times relative to shotAt.
    void CopyRange(uint32_t from, uint32_t to, uint32_t shotAt, std::vector<AimSample>& out) const;

    std::unique_ptr<Stamped[]> ring_;
    uint64_t pushed_ = 0;  // samples ever pushed; the newest is at (pushed_ - 1) % kCapacity
    uint32_t keepBeforeMs_ = 0;
    bool onSheet_ = false;
    uint32_t aimOnAt_ = 0;
    bool shotSeen_ = false;
    uint32_t lastShotAt_ = 0;

    ShotTrace* open_ = nullptr;
    uint32_t openShotAt_ = 0;
    uint32_t openFrom_ = 0;
};

}  // namespace qorw
