// The exercise reader on a whole file (with the zeroing file it may name), and the writer on
// what it read.
#include <cstdint>
#include <string>

#include "FuzzHome.h"
#include "config/ExerciseFile.h"

using namespace qorw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::PutFile("x.exc", data, size);
    ExerciseDescription d;
    std::string recorded;
    ReadExerciseFile(path, d, recorded);
    ExerciseWindows windows;
    for (int i = 0; i < kTargetPositions; ++i) {
        windows.targetWindow[i] = windows.statisticWindow[i] = true;
        windows.targetRect[i] = d.TargetRect[i];
        windows.statisticRect[i] = d.StatisticRect[i];
    }
    FormatExerciseFile(d, windows);
    return 0;
}
