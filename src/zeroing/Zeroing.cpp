#include "zeroing/Zeroing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/ProgramFolder.h"
#include "config/TextFile.h"

namespace qorw {

ZeroingCoeffs g_zeroingTable[kZeroingTargets][kZeroingChannels];
std::atomic<bool> zeroingReady{false};

namespace {

constexpr int kMaxLines = 1001;
constexpr int kLineBuffer = 256;

bool ValidTarget(int target) { return target >= 0 && target < kZeroingTargets; }

// The file holds the left scale before the right one.
double* FileOrderField(ZeroingCoeffs& c, int i) {
    double* fields[10] = {&c.offsetX,     &c.offsetY,     &c.scaleLeft,   &c.scaleRight,  &c.scaleTop,
                          &c.scaleBottom, &c.reserved[0], &c.reserved[1], &c.reserved[2], &c.reserved[3]};
    return fields[i];
}

// Assigns the numbers the line gives, in file order, and stops at the first that does not scan.
void ParseRecordLine(const char* line, ZeroingCoeffs& c) {
    char mark;
    int number;
    double v[10];
    const int got = std::sscanf(line, "%c%i%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf", &mark, &number, &v[0], &v[1], &v[2],
                                &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
    for (int i = 0; i < got - 2; ++i) *FileOrderField(c, i) = v[i];
}

// A hand-edited zeroing file may hold any number: a point far off the sheet stays far off it
// but within what the windows can turn into pixels, and a point that is no number (NaN) is a
// point without position.
double Bounded(double v) { return BoundedFigure(v, kNoTargetPosition); }

}  // namespace

void ResetZeroingRecord(ZeroingCoeffs& record) { record = ZeroingCoeffs{}; }

void InitZeroingTable() {
    const std::string path = ProgramPath(kDefaultZeroingFile);
    for (int t = 0; t < kZeroingTargets; ++t) {
        for (ZeroingCoeffs& c : g_zeroingTable[t]) ResetZeroingRecord(c);
        LoadZeroingFile(path, t);
    }
    zeroingReady = true;
}

int LoadZeroingFile(const std::string& path, int target) {
    if (!ValidTarget(target)) return 1;
    // An exercise may name anything as its zeroing file: only a file is read (a pipe would wait).
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return 1;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 1;
    // A line longer than the buffer comes in pieces, each taken as a line of its own.
    char line[kLineBuffer];
    for (int n = 0; n < kMaxLines && std::fgets(line, sizeof line, f); ++n) {
        if (line[0] != ':') continue;
        char mark;
        int number;
        if (std::sscanf(line, "%c%i", &mark, &number) != 2) continue;
        if (number == target + 1) ParseRecordLine(line, g_zeroingTable[target][0]);
        else if (number == target + 51) ParseRecordLine(line, g_zeroingTable[target][1]);
    }
    std::fclose(f);
    return 0;
}

void LoadZeroingFileAllTargets(const std::string& path) {
    for (int t = 0; t < kZeroingTargets; ++t) LoadZeroingFile(path, t);
}

std::string FormatZeroingRecord(int number, const ZeroingCoeffs& c) {
    char buf[512];
    std::snprintf(buf, sizeof buf, ":%i %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf %8.5lf\n",
                  number, c.offsetX, c.offsetY, c.scaleLeft, c.scaleRight, c.scaleTop, c.scaleBottom,
                  c.reserved[0], c.reserved[1], c.reserved[2], c.reserved[3]);
    return buf;
}

int SaveZeroingRecords(const std::string& path, int which) {
    std::string text;
    if (which == kSaveAllZeroing) {
        for (int t = 0; t < kZeroingTargets; ++t) text += FormatZeroingRecord(t + 1, g_zeroingTable[t][0]);
        return WriteFileBytes(path, text) ? 0 : 1;
    }
    if (ValidTarget(which)) {
        text = FormatZeroingRecord(which + 1, g_zeroingTable[which][0]);
    } else if (ValidTarget(which - 50)) {
        text = FormatZeroingRecord(which + 1, g_zeroingTable[which - 50][1]);
    } else {
        return 1;  // there is no such record
    }
    // Even an appended record rewrites the whole file: a kill in the middle of an append would
    // leave a cut last line, whose first numbers would then be read as a record.
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        const std::optional<std::string> old = ReadFileBytes(path);
        if (!old) return 1;
        text = *old + text;
    }
    return WriteFileBytes(path, text) ? 0 : 1;
}

std::string ZeroingFilePath(const std::string& name) {
    // A name comes from a box or an exercise file; it names a file of the program folder, never
    // one elsewhere ("../x", "/etc/x").
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return {};
    return ProgramPath(name + ".pr");
}

void ToTargetCoords(int target, int channel, double rawX, double rawY, double& X, double& Y) {
    if (!zeroingReady || !ValidTarget(target)) return;
    const ZeroingCoeffs& c = g_zeroingTable[target][channel == 1 ? 1 : 0];
    // The side is chosen on the offset value, before scaling: 0 takes the right (bottom) factor.
    const double x = 100 * rawX + c.offsetX;
    const double y = 100 * rawY + c.offsetY;
    X = Bounded(x >= 0 ? x * c.scaleRight : x * c.scaleLeft);
    Y = Bounded(y >= 0 ? y * c.scaleBottom : y * c.scaleTop);
}

}  // namespace qorw
