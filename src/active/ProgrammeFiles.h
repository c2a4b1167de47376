#pragma once
// The active-target programmes of the program folder ("NAME.act"), as the editor and its list
// name, show, save and delete them.
#include <memory>
#include <string>
#include <vector>

namespace qorw {

class CSmartTarget;

// A programme to read, show and edit: it switches nothing and its timers never fire.
std::unique_ptr<CSmartTarget> MakeIdleProgramme();

// The programme name of a chosen file: its file name (any folder dropped), less ".act".
std::string ProgrammeName(const std::string& path);
// Program folder + name + ".act": every programme lives there, whatever folder a dialog chose.
std::string ProgrammePath(const std::string& name);
// Names of the programmes of the program folder, less ".act", at most 1001.
std::vector<std::string> ListProgrammes();
// The shown lines of a programme file ("Не найден файл активных мишеней!" when it is missing).
std::vector<std::string> DescribeProgrammeFile(const std::string& name);
// Writes the programme under name; "Не удается записать файл!" and false when it cannot.
bool SaveProgramme(const CSmartTarget& programme, const std::string& name);

}  // namespace qorw
