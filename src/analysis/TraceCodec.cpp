/*
 * Writes and reads a compact byte form of a result's traces. The form is a four-byte tag and a
 * trace count, then, for each trace, its shot time, aim start, samples and figures. Integers are
 * base-128 varints, with zigzag coding for signed values. Each sample carries a time gap whose low
 * bit flags a missing position, followed by position deltas in hundredths of a target unit.
 * Decoding rejects any truncation, oversized count or trailing byte by clearing the output, and it
 * recomputes the shift and its clock from the stored components.
 */
#include "analysis/TraceCodec.h"

#include <cmath>
#include <cstring>

namespace qorw {

namespace {

constexpr char kMagic[4] = {'Q', 'T', 'R', '1'};
constexpr double kPositionScale = 100;  // hundredths of a target unit
// Decoded counts above these caps are rejected before anything is allocated.
constexpr uint64_t kMostTraces = 1000;
constexpr uint64_t kMostPoints = 1u << 20;
// Nine figures are stored per shot. The shift and its clock are left out because decoding derives
// them from shiftX and shiftY.
constexpr int kFigures = 9;

// Zigzag maps small magnitudes of either sign to small codes: 0→0, -1→1, 1→2, -2→3.
uint64_t Zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t Unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

void PutVarint(std::string& out, uint64_t v) {
    // Seven bits go in each byte, lowest first, and the high bit means more bytes follow: 300 is
    // written as 0xAC 0x02.
    while (v >= 0x80) {
        out.push_back(char(uint8_t(v) | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

// A position of 1.5 becomes 150.
int64_t Quantized(float v) { return std::llround(double(v) * kPositionScale); }

void PutFloat(std::string& out, double v) {
    const float f = float(v);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    // The float's bits are written least significant byte first, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) out.push_back(char(bits >> (8 * i)));
}

struct Reader {
    const std::string& bytes;
    size_t at = 0;
    bool ok = true;

    uint64_t Varint() {
        uint64_t v = 0;
        // At most ten bytes are read. A varint that runs past the end, or past 64 bits, clears ok
        // and returns 0; later reads still run, but ok stays false.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= bytes.size()) break;
            const uint8_t b = uint8_t(bytes[at++]);
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok = false;
        return 0;
    }
    double Float() {
        // This rejects fewer than four bytes left; the second test covers a position already past
        // the end.
        if (bytes.size() - at < 4 || at > bytes.size()) {
            ok = false;
            return kNoFigure;
        }
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= uint32_t(uint8_t(bytes[at++])) << (8 * i);
        float f;
        std::memcpy(&f, &bits, 4);
        return double(f);
    }
};

// The order of this table fixes the order of the figures in the stored bytes. Reordering it would
// make stored data decode into the wrong fields.
double* Figure(ShotMetrics& m, int i) {
    double* figures[kFigures] = {&m.length1s, &m.length02s, &m.in10Share, &m.inScoreShare, &m.holdS,
                                 &m.aimS,     &m.shiftX,    &m.shiftY,    &m.follow02s};
    return figures[i];
}

}  // namespace

std::string EncodeShotTraces(const std::vector<ShotTrace>& traces, const std::vector<ShotMetrics>& metrics) {
    std::string out(kMagic, 4);
    PutVarint(out, traces.size());
    for (size_t k = 0; k < traces.size(); ++k) {
        const ShotTrace& t = traces[k];
        // Adding 1 keeps the value non-negative for the varint.
        PutVarint(out, uint64_t(t.shotTimeMs + 1));  // -1, not known, becomes 0
        PutVarint(out, Zigzag(t.aimStartMs));
        PutVarint(out, t.points.size());
        int32_t lastT = 0;
        int64_t lastX = 0, lastY = 0;
        for (size_t i = 0; i < t.points.size(); ++i) {
            const AimSample& p = t.points[i];
            // The first time is absolute (relative to the shot); the others follow in order.
            const uint64_t dt = i == 0 ? Zigzag(p.tMs) : uint64_t(std::max(0, p.tMs - lastT));
            lastT = i == 0 ? p.tMs : lastT + int32_t(dt);
            // The head byte packs the gap with a flag: a gap of 20 ms with a position gives 40,
            // without one 41.
            PutVarint(out, dt << 1 | (p.HasPosition() ? 0 : 1));
            // A sample without a position writes no coordinates and leaves lastX and lastY as they
            // were. The next position delta is therefore taken from the last positioned sample.
            if (!p.HasPosition()) continue;
            const int64_t x = Quantized(p.x), y = Quantized(p.y);
            PutVarint(out, Zigzag(x - lastX));
            PutVarint(out, Zigzag(y - lastY));
            lastX = x;
            lastY = y;
        }
        // A trace without metrics gets the all-NaN defaults written for it.
        ShotMetrics m = k < metrics.size() ? metrics[k] : ShotMetrics{};
        PutVarint(out, kFigures);
        for (int i = 0; i < kFigures; ++i) PutFloat(out, *Figure(m, i));
    }
    return out;
}

bool DecodeShotTraces(const std::string& bytes, std::vector<StoredShotTrace>& out) {
    out.clear();
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
    Reader r{bytes, 4};
    const uint64_t count = r.Varint();
    if (!r.ok || count > kMostTraces) return false;
    out.resize(size_t(count));
    for (StoredShotTrace& stored : out) {
        ShotTrace& t = stored.trace;
        t.shotTimeMs = int64_t(r.Varint()) - 1;
        t.aimStartMs = int32_t(Unzigzag(r.Varint()));
        const uint64_t points = r.Varint();
        // Every sample takes a byte at least: a count beyond the bytes left is damage.
        if (!r.ok || points > kMostPoints || points > bytes.size() - r.at) return out.clear(), false;
        t.points.resize(size_t(points));
        int64_t lastT = 0, lastX = 0, lastY = 0;
        // The loop stops at the first failed read; the failure is caught after the figures are
        // read.
        for (size_t i = 0; i < t.points.size() && r.ok; ++i) {
            const uint64_t head = r.Varint();
            lastT = i == 0 ? Unzigzag(head >> 1) : lastT + int64_t(head >> 1);
            AimSample& p = t.points[i];
            p.tMs = int32_t(lastT);
            // For a flagged sample, p keeps the AimSample default position from the resize.
            if (head & 1) continue;
            lastX += Unzigzag(r.Varint());
            lastY += Unzigzag(r.Varint());
            p.x = float(double(lastX) / kPositionScale);
            p.y = float(double(lastY) / kPositionScale);
        }
        const uint64_t figures = r.Varint();
        // Up to 64 figures are accepted. Any beyond the nine known ones are read and dropped, and
        // any missing ones stay at the ShotMetrics defaults.
        if (!r.ok || figures > 64) return out.clear(), false;
        for (uint64_t i = 0; i < figures; ++i) {
            const double v = r.Float();
            if (i < uint64_t(kFigures)) *Figure(stored.metrics, int(i)) = v;
        }
        ShotMetrics& m = stored.metrics;
        // NaN components give a NaN shift and a clock of 0.
        m.shift = std::hypot(m.shiftX, m.shiftY);
        m.shiftClock = ClockOf(m.shiftX, m.shiftY);
        if (!r.ok) return out.clear(), false;
    }
    // Bytes left over after the last trace also make the whole form invalid.
    if (!r.ok || r.at != bytes.size()) return out.clear(), false;
    return true;
}

}  // namespace qorw
