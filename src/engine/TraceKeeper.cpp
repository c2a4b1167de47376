#include "engine/TraceKeeper.h"

#include <algorithm>

namespace qorw {

namespace {
bool OnSheet(double x, double y) { return x >= -100 && x < 100 && y >= -100 && y < 100; }
// a - b on the wrapping tick counter, as a signed span.
int32_t Span(uint32_t a, uint32_t b) { return int32_t(a - b); }
}  // namespace

TraceKeeper::TraceKeeper() : ring_(new Stamped[kCapacity]) {}

void TraceKeeper::Start(uint32_t now, uint32_t keepBeforeMs) {
    keepBeforeMs_ = std::min(keepBeforeMs, kLongestApproachMs);
    pushed_ = 0;
    onSheet_ = false;
    aimOnAt_ = now;
    shotSeen_ = false;
    lastShotAt_ = now;
    open_ = nullptr;
}

bool TraceKeeper::Sample(uint32_t now, bool visible, double x, double y) {
    if (!Enabled()) return false;
    Stamped& slot = ring_[pushed_ % kCapacity];
    slot.at = now;
    if (visible) {
        slot.x = float(x);
        slot.y = float(y);
    } else {
        slot.x = slot.y = kTraceNoPosition;
    }
    ++pushed_;
    const bool on = visible && OnSheet(x, y);
    if (on && !onSheet_) aimOnAt_ = now;
    onSheet_ = on;
    return open_ && Span(now, openShotAt_) >= int32_t(kFollowThroughMs);
}

void TraceKeeper::Open(uint32_t now, int64_t shotTimeMs, ShotTrace* into) {
    if (!Enabled() || !into) return;
    if (open_) Close(now - 1);  // the next shot cuts the follow-through before its own sample
    // The aim began when it last came onto the sheet, or at the previous shot if that was later.
    uint32_t aimStart = aimOnAt_;
    if (shotSeen_ && Span(lastShotAt_, aimStart) > 0) aimStart = lastShotAt_;
    if (Span(now, aimStart) < 0) aimStart = now;
    const uint32_t sinceAim = std::min<uint32_t>(uint32_t(Span(now, aimStart)), kLongestApproachMs);
    openFrom_ = now - std::max(keepBeforeMs_, sinceAim);
    openShotAt_ = now;
    open_ = into;
    open_->shotTimeMs = shotTimeMs;
    open_->aimStartMs = -Span(now, aimStart);
    open_->points.clear();
    shotSeen_ = true;
    lastShotAt_ = now;
}

void TraceKeeper::Close(uint32_t lastIncluded) {
    if (!open_) return;
    uint32_t to = openShotAt_ + kFollowThroughMs;
    if (Span(lastIncluded, to) < 0) to = lastIncluded;
    CopyRange(openFrom_, to, openShotAt_, open_->points);
    open_ = nullptr;
}

void TraceKeeper::CopyRange(uint32_t from, uint32_t to, uint32_t shotAt, std::vector<AimSample>& out) const {
    out.clear();
    const uint64_t oldest = pushed_ > uint64_t(kCapacity) ? pushed_ - kCapacity : 0;
    // Walk back to the first sample at or after from, then copy forwards.
    uint64_t first = pushed_;
    while (first > oldest && Span(ring_[(first - 1) % kCapacity].at, from) >= 0) --first;
    uint64_t end = first;
    while (end < pushed_ && Span(ring_[end % kCapacity].at, to) <= 0) ++end;
    out.reserve(size_t(end - first));
    for (uint64_t i = first; i < end; ++i) {
        const Stamped& s = ring_[i % kCapacity];
        out.push_back({Span(s.at, shotAt), s.x, s.y});
    }
}

}  // namespace qorw
