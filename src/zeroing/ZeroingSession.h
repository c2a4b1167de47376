#pragma once
// What a zeroing session keeps between its series, apart from any window: the working and
// backup copies of one channel's five records, the directions done per target, the "modified"
// marks per channel, the file the results go to, and the computation of a series' result. The
// zeroing dialog and `qorw-cli zero` both run on it.
#include <array>
#include <string>

#include "zeroing/Zeroing.h"

namespace qorw {

// The five places a series is shot at; the numbers are those of the calibration marks.
enum class ZeroDirection : int { Centre = 1, Left = 2, Right = 3, Top = 4, Bottom = 5 };

// A series' shots: their count and the sums of their raw readings (never the converted ones).
struct SeriesSums {
    int n = 0;
    double sumX = 0;
    double sumY = 0;
    void Clear() { *this = SeriesSums{}; }
    void Add(double rawX, double rawY) {
        ++n;
        sumX += rawX;
        sumY += rawY;
    }
};

enum class SeriesOutcome {
    Unchanged,  // no shot: nothing is computed, nothing marked
    Stored,
    EdgeError,  // an edge scale came out zero or negative and was not stored
};

// The result of a series for one direction, written into `working`. The centre takes the mean
// reading as its offsets; an edge scale maps the mean reading, shifted by the LIVE record's
// centre offset, onto -100 or +100 exactly.
SeriesOutcome ComputeSeries(ZeroDirection direction, const SeriesSums& sums, const ZeroingCoeffs& live,
                            ZeroingCoeffs& working);

class ZeroingSession {
public:
    // Working and backup copies from channel 0.
    ZeroingSession();

    // The channel the copies come from and the series write to (0, or 1 on two-channel
    // targets). Switching reloads both copies from the live table of the new channel, so that a
    // record of one channel never lands in the other.
    int Channel() const { return channel_; }
    void SelectChannel(int channel);
    // Takes the working copy from the live table again after something else changed it (the
    // coefficient editor, a file it loaded): a later series copies its whole record into the
    // live table and would otherwise put the old values back.
    void RefreshWorking();

    // A series ended with acceptance on `target`: with at least one shot, marks the direction
    // done and the target modified, computes the result and copies the working record into the
    // live table of the session's channel (also after an edge error).
    SeriesOutcome Accept(int target, ZeroDirection direction, const SeriesSums& sums);
    // The record of `target` back to the defaults, in the working copy and the live table.
    void Reset(int target);
    // The live table of the session's channel as it was when the copies were taken.
    void RestoreBackup();
    // After the coefficient editor's OK every record may have changed.
    void MarkAllModified();

    bool Modified(int target, int channel) const;
    bool AnyModified() const;
    unsigned DoneBits(int target) const;
    const ZeroingCoeffs& Working(int target) const { return working_[target]; }

    // Appends every modified record to the file at path: channel 0 targets 0..4, then channel 1
    // (records 51..55). A record that could not be written stays marked. True when all were.
    bool Save(const std::string& path);

    // The current zeroing file: empty, a bare name in the program folder ("Qorw.pr"), or the full
    // path a save dialog gave.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    // Where FileName() is on disk; empty when there is none.
    std::string FilePath() const;

private:
    void TakeCopies();

    int channel_ = 0;
    std::array<ZeroingCoeffs, kZeroingTargets> working_{};
    std::array<ZeroingCoeffs, kZeroingTargets> backup_{};
    std::array<unsigned, kZeroingTargets> done_{};
    std::array<unsigned, kZeroingChannels> modified_{};
    std::string fileName_;
};

// The texts the zeroing dialog shows and the terminal tool prints (UTF-8).
std::string SummaryText(int target, unsigned doneBits);
std::string CoefficientText(const ZeroingCoeffs& c);
// "в центр мишени", "в левый край мишени", ...
std::string DirectionText(ZeroDirection direction);
std::string SeriesText(ZeroDirection direction);
std::string ResetText(int target);
// "Файл пристрелки: "Qorw.pr"", or "Файл пристрелки: нет".
std::string FileLineText(const std::string& fileName);
extern const char* const kEdgeErrorText;
extern const char* const kEdgeErrorCaption;
// A series whose line was lost on the way: part of it is not the series that was shot.
extern const char* const kSeriesLostText;
// The box shown when a zeroing file cannot be written (with the path).
std::string SaveFailedText(const std::string& path);

}  // namespace qorw
