// A zeroing file read for every target, then readings converted through what it set.
#include <cstdint>
#include <string>

#include "FuzzHome.h"
#include "zeroing/Zeroing.h"

using namespace qorw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::PutFile("z.pr", data, size);
    // Marked ready before any load, so each conversion below runs through whatever the load left
    // in the table.
    zeroingReady = true;
    for (int t = 0; t < kZeroingTargets; ++t) {
        // The target's records are reset first, so a load that fails is converted from reset
        // records, not from the previous target's.
        for (ZeroingCoeffs& c : g_zeroingTable[t]) ResetZeroingRecord(c);
        LoadZeroingFile(path, t);
        for (int channel = 0; channel < 2; ++channel) {
            double X = 0, Y = 0;
            // Zero and both signs at small and large size, with Y mirroring X.
            for (double raw : {-3.0, -0.25, 0.0, 0.25, 3.0}) ToTargetCoords(t, channel, raw, -raw, X, Y);
            FormatZeroingRecord(t + 1, g_zeroingTable[t][channel]);
        }
    }
    return 0;
}
