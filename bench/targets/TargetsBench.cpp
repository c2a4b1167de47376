// How long scoring a shot and drawing a face take: a shot is to be scored, stored and drawn
// within a few milliseconds of its frame, and a face is drawn on every window resize.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "targets/Scoring.h"
#include "targets/TargetFace.h"
#include "zeroing/Zeroing.h"

using namespace qorw;

static void BM_ConvertAndScore(benchmark::State& state) {
    zeroingReady = true;
    double rawX = -0.3, X = 0, Y = 0;
    for (auto _ : state) {
        rawX = rawX > 0.3 ? -0.3 : rawX + 0.001;
        ToTargetCoords(0, 0, rawX, rawX / 2, X, Y);
        const int score = ScoreShot(kTargetChest, X, Y, 2.5);
        benchmark::DoNotOptimize(ClassifyMiss(X, Y, score));
    }
}
BENCHMARK(BM_ConvertAndScore);

static void BM_DrawFace(benchmark::State& state) {
    QImage image(600, 600, QImage::Format_RGB32);
    TargetFace face;
    face.SetScaleAndOffset(3.0, 0, 0);
    for (auto _ : state) {
        QPainter p(&image);
        face.Draw(p, TargetType(state.range(0)));
    }
    state.SetLabel(state.range(0) == kTargetChest ? "chest figure, 600 px" : "target No. 8, 600 px");
}
BENCHMARK(BM_DrawFace)->Arg(kTargetChest)->Arg(kTargetNo8Large)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
