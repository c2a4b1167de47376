#include "config/ExerciseFile.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>

#include "config/KeyValueFile.h"
#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "config/TextFile.h"
#include "zeroing/Zeroing.h"

namespace qorw {

ExerciseDescription g_workingDescription;

void ResetExerciseDescription(ExerciseDescription& d, bool withDefaults) {
    // The rectangles stay: only the placement flags say whether they mean anything.
    ExerciseDescription fresh;
    std::copy(std::begin(d.TargetRect), std::end(d.TargetRect), fresh.TargetRect);
    std::copy(std::begin(d.StatisticRect), std::end(d.StatisticRect), fresh.StatisticRect);
    d = std::move(fresh);
    if (!withDefaults) return;
    d.TargetTypes[0] = 1;
    d.NumShoots = 8;
    d.RepeatTime = 10;
    d.FlagGunEnable = 1;
    d.FlagShowTrace = 1;
    d.FlagShowPostGun = 1;
    d.SoundStart = "Три_сигнала.WAV";
    d.SoundShoot = "Выстрел_ПМ.WAV";
    d.SoundEnd = "Стрельба_закончена.WAV";
    d.NumPreShoots = 3;
    d.CalibrationFile = "Qorw";
}

namespace {

void ScanTargetTypes(const std::string& line, ExerciseDescription& d) {
    int v[kTargetPositions];
    const int got = std::sscanf(line.c_str(), "%*s%*s%i%i%i%i%i", &v[0], &v[1], &v[2], &v[3], &v[4]);
    for (int i = 0; i < got; ++i) d.TargetTypes[i] = v[i];
}

// A window placed far outside any screen, or larger than one, would ask for an off-screen
// picture of gigabytes: edges stay within kMaxWindowCoordinate and sizes within kMaxWindowSize.
WindowRect ClampedRect(const long* v) {
    auto edge = [](long x) { return int32_t(std::clamp<long>(x, -kMaxWindowCoordinate, kMaxWindowCoordinate)); };
    WindowRect r{edge(v[0]), edge(v[1]), edge(v[2]), edge(v[3])};
    r.right = std::min(r.right, r.left + kMaxWindowSize);
    r.bottom = std::min(r.bottom, r.top + kMaxWindowSize);
    return r;
}

// A placement needs all eight numbers: a line cut short would leave a window with a made-up edge.
void ScanWindow(const std::string& line, ExerciseDescription& d) {
    int position;
    long v[8];
    if (std::sscanf(line.c_str(), "%*s%i%ld%ld%ld%ld%ld%ld%ld%ld", &position, &v[0], &v[1], &v[2], &v[3], &v[4],
                    &v[5], &v[6], &v[7]) != 9)
        return;
    if (position < 1 || position > kTargetPositions) return;
    for (long x : v)
        if (x < INT32_MIN || x > INT32_MAX) return;
    const int i = position - 1;
    d.TargetRect[i] = ClampedRect(v);
    d.StatisticRect[i] = ClampedRect(v + 4);
    d.WindowStored[i] = 1;
}

// A line with no name after the separator keeps the name the description has (the default
// "Qorw" or an earlier line's) and still loads it, so the coefficients always match the name.
void ScanCalibrationFile(const std::string& line, ExerciseDescription& d) {
    ScanText(line, d.CalibrationFile);
    // A name with a folder in it would reach outside the program folder: nothing is loaded.
    const std::string path = ZeroingFilePath(d.CalibrationFile);
    if (!path.empty()) LoadZeroingFileAllTargets(path);
}

std::vector<KeyRule> Rules(ExerciseDescription& d) {
    auto i = [](int32_t& field) { return [&field](const std::string& l) { ScanInt(l, field); }; };
    auto t = [](std::string& field) { return [&field](const std::string& l) { ScanText(l, field); }; };
    return {
        {"TargetTypes", [&d](const std::string& l) { ScanTargetTypes(l, d); }},
        {"Time", i(d.Time)},
        {"NumShoots", i(d.NumShoots)},
        {"FlagRepeat", i(d.FlagRepeat)},
        {"RepeatTime", i(d.RepeatTime)},
        {"FlagShowTrace", i(d.FlagShowTrace)},
        {"FlagShowPostGun", i(d.FlagShowPostGun)},
        {"FlagGunEnable", i(d.FlagGunEnable)},
        {"FlagChangeTargets", i(d.FlagChangeTargets)},
        {"FlagSmartTarget", i(d.FlagSmartTarget)},
        {"SoundStart", t(d.SoundStart)},
        {"SoundShoot", t(d.SoundShoot)},
        {"SoundEnd", t(d.SoundEnd)},
        {"WeaponType", i(d.WeaponType)},
        {"Qor_mode", i(d.Qor_mode)},
        // Bounded here, so every reader of the description (the statistics strip counts circles
        // with it) may add it to other counts.
        {"NumPreShoots",
         [&d](const std::string& l) {
             if (ScanInt(l, d.NumPreShoots)) d.NumPreShoots = std::clamp(d.NumPreShoots, 0, kMaxSightingShots);
         }},
        {"AutoPrint", i(d.AutoPrint)},
        {"CalibrationFile", [&d](const std::string& l) { ScanCalibrationFile(l, d); }},
        {"SmartTargetFileName", t(d.SmartTargetFileName)},
        {"Window", [&d](const std::string& l) { ScanWindow(l, d); }},
        {"FlagBothShooters", i(d.FlagBothShooters)},
    };
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

std::string IntLine(const char* key, int32_t value) { return Format("%s = %i\n", key, int(value)); }

// Texts are written whole, however long; a line break inside one would start a line of its own
// and is cut off there.
std::string TextLine(const char* key, const std::string& value) {
    return std::string(key) + " = " + value.substr(0, value.find_first_of("\r\n")) + "\n";
}

void RecordPath(const std::string& path, std::string& exercisePath) {
    exercisePath = path;
    g_settings.LastExerciseName = path;
}

}  // namespace

void ApplyExerciseLine(const std::string& line, ExerciseDescription& d) { ApplyKeyValueLine(line, Rules(d)); }

int ReadExerciseFile(const std::string& path, ExerciseDescription& d, std::string& exercisePath) {
    RecordPath(path, exercisePath);
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) return 1;
    ResetExerciseDescription(d, true);
    const std::vector<KeyRule> rules = Rules(d);
    for (const std::string& line : SplitLines(*text, 1001)) ApplyKeyValueLine(line, rules);
    return 0;
}

std::string FormatExerciseFile(const ExerciseDescription& d, const ExerciseWindows& w) {
    const int32_t* t = d.TargetTypes;
    std::string out = Format("%s = %i %i %i %i %i\n", "TargetTypes", t[0], t[1], t[2], t[3], t[4]);
    out += IntLine("Time", d.Time) + IntLine("NumShoots", d.NumShoots) + IntLine("FlagRepeat", d.FlagRepeat) +
           IntLine("RepeatTime", d.RepeatTime) + IntLine("FlagShowTrace", d.FlagShowTrace) +
           IntLine("FlagShowPostGun", d.FlagShowPostGun) + IntLine("FlagGunEnable", d.FlagGunEnable) +
           IntLine("FlagChangeTargets", d.FlagChangeTargets) + TextLine("SoundStart", d.SoundStart) +
           TextLine("SoundShoot", d.SoundShoot) + TextLine("SoundEnd", d.SoundEnd) +
           IntLine("WeaponType", d.WeaponType) + IntLine("Qor_mode", d.Qor_mode) +
           IntLine("NumPreShoots", d.NumPreShoots) + IntLine("AutoPrint", d.AutoPrint) +
           TextLine("CalibrationFile", d.CalibrationFile) + IntLine("FlagSmartTarget", d.FlagSmartTarget) +
           TextLine("SmartTargetFileName", d.SmartTargetFileName) + IntLine("FlagBothShooters", d.FlagBothShooters);
    for (int i = 0; i < kTargetPositions; ++i) {
        if (!d.WindowStored[i] || !w.targetWindow[i] || !w.statisticWindow[i]) continue;
        const WindowRect& a = w.targetRect[i];
        const WindowRect& b = w.statisticRect[i];
        out += Format("Window %i %i %i %i %i %i %i %i %i\n", i + 1, a.left, a.top, a.right, a.bottom, b.left, b.top,
                      b.right, b.bottom);
    }
    return out;
}

int WriteExerciseFile(const std::string& path, const ExerciseDescription& d, const ExerciseWindows& windows,
                      std::string& exercisePath) {
    RecordPath(path, exercisePath);
    return WriteFileBytes(path, FormatExerciseFile(d, windows)) ? 0 : 1;
}

}  // namespace qorw
