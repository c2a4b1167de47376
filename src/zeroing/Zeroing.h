#pragma once
// Zeroing (sighting-in) coefficients: per target and channel they turn a raw reading of the
// trainer into target units (centre 0, edges -100 and +100, y downwards).
#include <atomic>
#include <string>

#include "targets/ShotRecord.h"

namespace qorw {

constexpr int kZeroingTargets = 5;
constexpr int kZeroingChannels = 2;  // channel 1 only on two-channel trainers

struct ZeroingCoeffs {
    double offsetX = 0;  // added to 100 times raw x
    double offsetY = 0;
    double scaleRight = 4;  // factor for X >= 0
    double scaleLeft = 4;   // X < 0
    double scaleTop = 4;    // Y < 0
    double scaleBottom = 4; // Y >= 0
    double reserved[4] = {1, 1, 1, 1};  // kept in the file, used nowhere

    bool operator==(const ZeroingCoeffs&) const = default;
};

// The process-wide table [target][channel]. Written on the GUI thread while nothing is shot;
// shooter threads read it.
extern ZeroingCoeffs g_zeroingTable[kZeroingTargets][kZeroingChannels];
// Set once start-up has filled the table; conversions wait for it.
extern std::atomic<bool> zeroingReady;

// The default zeroing file in the program folder.
constexpr const char* kDefaultZeroingFile = "Qorw.pr";

void ResetZeroingRecord(ZeroingCoeffs& record);
// Defaults for every record, then "Qorw.pr" over them; sets zeroingReady.
void InitZeroingTable();

// Reads both channel records of one target from a ".pr" file; records the file does not
// mention keep their values. 0 when the file opened, 1 when not (table unchanged) or when
// target is not 0..4.
int LoadZeroingFile(const std::string& path, int target);
// Loads targets 0..4 from the file in turn.
void LoadZeroingFileAllTargets(const std::string& path);

// which 0..4: appends the channel-0 record of that target; 50..54: the channel-1 record of
// target which - 50. A file too full for the reader to see an appended line is rewritten with
// the latest record of every number instead. kSaveAllZeroing: puts the five channel-0 records
// in place of the file's own and keeps the rest the reader sees: the latest record of every other
// number and the other lines among the first 1001 (a new file gets just the five). A rewrite
// drops what lies past the reader's 1001st line: no reading ever saw it.
// 0 written, 1 not (file not opened, no such record, or a file the reader would still not see
// the record in).
constexpr int kSaveAllZeroing = 1024;
int SaveZeroingRecords(const std::string& path, int which);

// One record line as the file holds it, with its line end.
std::string FormatZeroingRecord(int number, const ZeroingCoeffs& c);

// program folder + name + ".pr" for a zeroing file named as users type it (no folder, no
// ".pr"); empty for an empty name or one with a folder in it.
std::string ZeroingFilePath(const std::string& name);

// Raw reading -> target units with the record of target and channel. X and Y stay as they
// are until the table is ready or for a target outside 0..4. Results stay within
// +-kMaxTargetCoordinate; one that is not a number becomes kNoTargetPosition (no position).
constexpr double kMaxTargetCoordinate = kMaxFigure;
constexpr double kNoTargetPosition = kNoPosition;
void ToTargetCoords(int target, int channel, double rawX, double rawY, double& X, double& Y);

}  // namespace qorw
