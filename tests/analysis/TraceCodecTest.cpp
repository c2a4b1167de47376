// The stored form of traces: what goes in comes back (positions to a hundredth of a unit), a
// 10-shot series stays small, and damaged bytes are refused rather than half read.
#include <gtest/gtest.h>

#include "SyntheticTrace.h"
#include "analysis/TraceCodec.h"

namespace qorw {
namespace {

using test::Circle;
using test::SyntheticTrace;

std::vector<ShotTrace> TenShots() {
    std::vector<ShotTrace> traces;
    for (int k = 0; k < 10; ++k) {
        // 115 samples a second (every 8.7 ms, so 8 or 9 ms apart) for 4 s and 1 s after.
        ShotTrace t = SyntheticTrace(-4000, 1000, 1, Circle(3 * k, -2 * k, 4 + k, 0.7));
        std::vector<AimSample> thinned;
        for (size_t n = 0, i = 0; i < t.points.size(); i = size_t(std::lround(double(++n) * 8.7))) thinned.push_back(t.points[i]);
        t.points = thinned;
        t.points[5].x = t.points[5].y = kTraceNoPosition;  // an unseen sample
        t.shotTimeMs = 5000 * k;
        t.aimStartMs = -1234 - k;
        traces.push_back(t);
    }
    traces[3] = ShotTrace{};  // a shot without trace
    return traces;
}

TEST(TraceCodec, TracesAndFiguresComeBack) {
    const std::vector<ShotTrace> traces = TenShots();
    std::vector<ShotMetrics> metrics(traces.size());
    for (size_t k = 0; k < traces.size(); ++k) {
        metrics[k].length1s = 10.5 + k;
        metrics[k].shiftX = 3;
        metrics[k].shiftY = -4;
        metrics[k].follow02s = 0.25;
    }
    const std::string bytes = EncodeShotTraces(traces, metrics);
    std::vector<StoredShotTrace> back;
    ASSERT_TRUE(DecodeShotTraces(bytes, back));
    ASSERT_EQ(back.size(), traces.size());
    for (size_t k = 0; k < traces.size(); ++k) {
        SCOPED_TRACE(k);
        const ShotTrace& a = traces[k];
        const ShotTrace& b = back[k].trace;
        EXPECT_EQ(b.shotTimeMs, a.shotTimeMs);
        EXPECT_EQ(b.aimStartMs, a.aimStartMs);
        ASSERT_EQ(b.points.size(), a.points.size());
        for (size_t i = 0; i < a.points.size(); ++i) {
            EXPECT_EQ(b.points[i].tMs, a.points[i].tMs);
            ASSERT_EQ(b.points[i].HasPosition(), a.points[i].HasPosition()) << i;
            if (!a.points[i].HasPosition()) continue;
            EXPECT_NEAR(b.points[i].x, a.points[i].x, 0.0051);
            EXPECT_NEAR(b.points[i].y, a.points[i].y, 0.0051);
        }
        EXPECT_FLOAT_EQ(back[k].metrics.length1s, 10.5 + k);
        EXPECT_TRUE(std::isnan(back[k].metrics.holdS)) << "a figure that was not had stays so";
        EXPECT_FLOAT_EQ(back[k].metrics.shift, 5);
        EXPECT_EQ(back[k].metrics.shiftClock, 1) << "(3, -4): up and right";
    }
    // About 5 s of samples per shot: a few bytes each.
    std::printf("a 10-shot series at 115 samples a second: %zu bytes\n", bytes.size());
    EXPECT_LT(bytes.size(), 100u * 1024);
}

TEST(TraceCodec, DamagedBytesAreRefused) {
    const std::string good = EncodeShotTraces(TenShots(), {});
    std::vector<StoredShotTrace> out;
    ASSERT_TRUE(DecodeShotTraces(good, out));
    const std::string damaged[] = {
        "",
        "QTR2" + good.substr(4),
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 1),
        good + "x",
        std::string("QTR1\xff\xff\xff\xff\xff\xff\xff\xff\xff\x7f", 14),  // a count beyond any file
    };
    for (const std::string& bytes : damaged) {
        EXPECT_FALSE(DecodeShotTraces(bytes, out)) << bytes.size();
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace qorw
