/*
 * Ties programmes to the program folder: an idle programme for reading and editing, conversion
 * between file paths and programme names, listing the folder, describing a file, and saving with
 * the error message.
 */
#include "active/ProgrammeFiles.h"

#include "active/SmartTarget.h"
#include "active/TargetSwitches.h"
#include "config/ProgramFolder.h"
#include "config/FileErrors.h"

namespace qorw {

namespace {
constexpr size_t kMaxListedProgrammes = 1001;
}

std::unique_ptr<CSmartTarget> MakeIdleProgramme() {
    // The programme keeps a reference to its switches, so one static instance outlives every idle
    // programme.
    static NoTargetSwitches none;
    return std::make_unique<CSmartTarget>(kMainRunner, kDefaultTimerBase, none, [](TimerHost::Handler h) {
        return std::make_unique<PolledTimerHost>(std::move(h));
    });
}

std::string ProgrammeName(const std::string& path) {
    // When there is no '/', npos + 1 wraps to 0 and the whole path is kept. For example,
    // "dir/Ex1.ACT" gives "Ex1" when FoldCase folds the extension; a bare ".act" is kept as is.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 4 && FoldCase(name.substr(name.size() - 4)) == ".act") name.resize(name.size() - 4);
    return name;
}

std::string ProgrammePath(const std::string& name) { return ProgramPath(name + ".act"); }

std::vector<std::string> ListProgrammes() { return ListNames(ProgramFolder(), ".act", kMaxListedProgrammes); }

std::vector<std::string> DescribeProgrammeFile(const std::string& name) {
    const std::unique_ptr<CSmartTarget> programme = MakeIdleProgramme();
    programme->Load(name);
    return programme->Describe();
}

bool SaveProgramme(const CSmartTarget& programme, const std::string& name) {
    // An empty name is refused without writing and shows the same message.
    if (!name.empty() && programme.Save(ProgrammePath(name))) return true;
    ShowCannotWrite();
    return false;
}

}  // namespace qorw
