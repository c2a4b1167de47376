#pragma once
// The coefficient editor without its window: its own copy of the five channel-0 records, the
// selected target, the zeroing files to choose from, and what OK and a chosen file do to the
// live table and the file. Values go in and out as the texts of the six edit boxes.
#include <array>
#include <string>
#include <vector>

#include "zeroing/Zeroing.h"

namespace qorw {

class CoefficientEditor {
public:
    static constexpr int kMaxFiles = 100;
    // Box order: offsetX, offsetY, scaleLeft, scaleRight, scaleTop, scaleBottom.
    using Texts = std::array<std::string, 6>;

    // Copies the live channel-0 records; target 0..4 is selected.
    explicit CoefficientEditor(int target);

    // The "*.pr" files of the program folder without ".pr", at most kMaxFiles.
    static std::vector<std::string> FileNames();
    // The first entry that begins with fileName ignoring case (its folder and ".pr" dropped), or
    // with "Qorw" when fileName is empty; -1 when none does.
    static int InitialEntry(const std::vector<std::string>& names, const std::string& fileName);

    int Target() const { return target_; }
    const ZeroingCoeffs& Record(int target) const { return copy_[target]; }
    // The selected target's values with "%0.2lf".
    Texts Show() const;
    // The boxes back into the selected target's record, read as the C library's atof reads
    // them ("4,5" is 4, "abc" is 0); the reserved values stay.
    void ReadBack(const Texts& texts);
    // Reads the boxes back for the target shown, then selects another.
    void SelectTarget(int target, const Texts& texts);
    void ResetTarget();

    bool FileChosen() const { return fileChosen_; }
    void MarkFileChosen() { fileChosen_ = true; }
    // An entry of the list: marks the file chosen, loads it into the live table at once (both
    // channels) and takes the live channel-0 records as the copy.
    void ChooseFile(const std::string& name);

    enum class AcceptResult { Done, BadName, WriteFailed };
    // OK: the boxes back into the copy, the copy into the live channel-0 table and, when a file
    // was chosen or typed, the five records written in place of that file's channel-0 records
    // (its other records stay). A name with a folder in it, or a file that cannot be written,
    // leaves the live table as it was.
    AcceptResult Accept(const Texts& texts, const std::string& fileText);

private:
    std::array<ZeroingCoeffs, kZeroingTargets> copy_{};
    int target_ = 0;
    bool fileChosen_ = false;
};

}  // namespace qorw
