/*
 * Keeps a private copy of channel 0 of g_zeroingTable, one record per target, and moves edit-box
 * texts into and out of it. The live table changes only in two places. ChooseFile loads a file and
 * then retakes the copy. Accept pushes the copy back and rolls the table back when the file save
 * fails.
 */
#include "zeroing/CoefficientEditor.h"

#include <cstdio>
#include <cstdlib>

#include "config/ProgramFolder.h"

namespace qorw {

namespace {

// Pointers into one record in box order, so Show and ReadBack share the same box-to-field mapping.
std::array<double*, 6> Fields(ZeroingCoeffs& c) {
    return {&c.offsetX, &c.offsetY, &c.scaleLeft, &c.scaleRight, &c.scaleTop, &c.scaleBottom};
}

void TakeLiveChannel0(std::array<ZeroingCoeffs, kZeroingTargets>& copy) {
    for (int t = 0; t < kZeroingTargets; ++t) copy[t] = g_zeroingTable[t][0];
}

}  // namespace

// An out-of-range target becomes 0, which keeps every copy_[target_] lookup in bounds.
CoefficientEditor::CoefficientEditor(int target) : target_(target >= 0 && target < kZeroingTargets ? target : 0) {
    TakeLiveChannel0(copy_);
}

std::vector<std::string> CoefficientEditor::FileNames() {
    std::vector<std::string> names;
    for (const std::string& file : ListFiles(ProgramFolder(), ".pr")) {
        if (int(names.size()) == kMaxFiles) break;
        // Bare ".pr" names are skipped, and the cap is checked before adding, so at most kMaxFiles
        // names are returned.
        if (file.size() > 3) names.push_back(file.substr(0, file.size() - 3));
    }
    return names;
}

int CoefficientEditor::InitialEntry(const std::vector<std::string>& names, const std::string& fileName) {
    // File names are matched ignoring case, as everywhere in the program folder.
    std::string wanted = FoldCase(fileName.substr(fileName.find_last_of('/') + 1));
    // Without a '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole name is kept.
    if (wanted.size() >= 3 && wanted.compare(wanted.size() - 3, 3, ".pr") == 0) wanted.resize(wanted.size() - 3);
    if (wanted.empty()) wanted = "qorw";
    for (size_t i = 0; i < names.size(); ++i)
        if (FoldCase(names[i]).compare(0, wanted.size(), wanted) == 0) return int(i);
    return -1;
}

CoefficientEditor::Texts CoefficientEditor::Show() const {
    Texts texts;
    // Fields needs a mutable record, so a copy is formatted instead; 1.5 shows as "1.50".
    ZeroingCoeffs c = copy_[target_];
    const auto fields = Fields(c);
    for (size_t i = 0; i < fields.size(); ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%0.2lf", *fields[i]);
        texts[i] = buf;
    }
    return texts;
}

void CoefficientEditor::ReadBack(const Texts& texts) {
    const auto fields = Fields(copy_[target_]);
    for (size_t i = 0; i < fields.size(); ++i) *fields[i] = std::atof(texts[i].c_str());
}

void CoefficientEditor::SelectTarget(int target, const Texts& texts) {
    // The boxes still show the old target, so they are stored into it before the switch, even when
    // the new target is out of range.
    ReadBack(texts);
    if (target >= 0 && target < kZeroingTargets) target_ = target;
}

void CoefficientEditor::ResetTarget() { ResetZeroingRecord(copy_[target_]); }

void CoefficientEditor::ChooseFile(const std::string& name) {
    fileChosen_ = true;
    const std::string path = ZeroingFilePath(name);
    if (!path.empty()) LoadZeroingFileAllTargets(path);
    // Edits in the copy that were not yet accepted are dropped here.
    TakeLiveChannel0(copy_);
}

CoefficientEditor::AcceptResult CoefficientEditor::Accept(const Texts& texts, const std::string& fileText) {
    ReadBack(texts);
    const std::string path = fileChosen_ ? ZeroingFilePath(fileText) : std::string();
    if (fileChosen_ && path.empty()) return AcceptResult::BadName;
    // The live table is set before SaveZeroingRecords runs, and a non-zero result puts this
    // snapshot back. With no file chosen, only the table changes.
    std::array<ZeroingCoeffs, kZeroingTargets> before;
    TakeLiveChannel0(before);
    for (int t = 0; t < kZeroingTargets; ++t) g_zeroingTable[t][0] = copy_[t];
    if (fileChosen_ && SaveZeroingRecords(path, kSaveAllZeroing) != 0) {
        for (int t = 0; t < kZeroingTargets; ++t) g_zeroingTable[t][0] = before[t];
        return AcceptResult::WriteFailed;
    }
    return AcceptResult::Done;
}

}  // namespace qorw
