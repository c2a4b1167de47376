#pragma once
// The live aim trace of one shooter: the newest 2000 aim points with their ticks, newest first,
// in a ring so that adding a point costs the same whatever the length. The window draws the
// segments [0]-[1] ... [u-1]-[u]; this class only keeps the points and says which segment to
// add or remove, so the drawing stays one exclusive-or segment per sample.
#include <array>
#include <cstdint>

namespace qorw {

struct TracePoint {
    double x = 0, y = 0;  // target units
    uint32_t tick = 0;    // ms
};

class AimTrace {
public:
    static constexpr int kCapacity = 2000;

    // Forgets the drawn part; the limit learnt so far stays.
    void Clear() { length_ = -1; }
    // u: index of the oldest drawn point, -1 when empty.
    int Length() const { return length_; }
    int Limit() const { return limit_; }
    const TracePoint& At(int i) const { return points_[(head_ + i) % kCapacity]; }

    // Once the trace has reached its limit, the oldest drawn segment [u-1]-[u] goes. True when
    // one went; `from`/`to` are its ends.
    bool TrimOldest(TracePoint& from, TracePoint& to) {
        if (limit_ <= 0 || length_ < limit_) return false;
        from = At(length_ - 1);
        to = At(length_);
        --length_;
        return true;
    }

    // Adds the newest point. The trace grows until its oldest point is traceLengthMs old; from
    // then on its point count is the limit. True when the segment [0]-[1] is new.
    bool Push(double x, double y, uint32_t now, uint32_t traceLengthMs) {
        head_ = (head_ + kCapacity - 1) % kCapacity;
        points_[head_] = {x, y, now};
        if (length_ > 0 && now - At(length_ - 1).tick >= traceLengthMs) limit_ = length_ - 1;
        if (length_ + 1 < kCapacity) ++length_;
        return length_ > 0;
    }

    // Points 0..Length(), newest first, into `out`; returns Length().
    int CopyTo(std::array<TracePoint, kCapacity>& out) const {
        for (int i = 0; i <= length_; ++i) out[i] = At(i);
        return length_;
    }

private:
    std::array<TracePoint, kCapacity> points_{};
    int head_ = 0;
    int length_ = -1;
    int limit_ = kCapacity - 1;
};

// Of the points 0..last (newest first), the index of the oldest one less than windowMs older
// than point 0: the trigger-jerk path runs from there to point 0.
inline int RecentPointCount(const std::array<TracePoint, AimTrace::kCapacity>& points, int last,
                            uint32_t windowMs) {
    int n = 0;
    while (n < last && points[0].tick - points[n + 1].tick < windowMs) ++n;
    return n;
}

}  // namespace qorw
