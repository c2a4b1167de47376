#pragma once
// The console's program-wide settings and their file "qorw.cfg" in the program folder.
#include <cstdint>
#include <string>
#include <vector>

namespace qorw {

constexpr uint32_t kDefaultTraceKeepBefore = 4000;

// A trace wider than this covers any window; a wider one in the file is read as this.
constexpr uint32_t kMaxTraceLineWidth = 100;

// Field order is the dialog's and the file's table order; all numbers are 32-bit.
struct ProgramSettings {
    uint32_t AutoLoadExercise = 0;
    int32_t SerialPort = 0;
    uint32_t RedrawInterval = 0;
    uint32_t RoundGun = 0;
    uint32_t PostShootTime = 0;
    uint32_t TraceLenght = 0;
    uint32_t FlagDefaultPrinter = 0;
    std::string LastExerciseName;  // full path of the exercise file last read or written
    uint32_t TraceLineWidth = 0;
    uint32_t FlagAutoFindPort = 0;
    // The archive server that several consoles share: a connection string or URI; empty keeps
    // the archive in the file Qorw.db of the program folder. Never holds a password on disk.
    std::string ArchiveServer;
    // Aim kept before each shot, ms (0: no traces). Written only when it is not the default, so
    // a console that never changes it writes the file as before.
    uint32_t TraceKeepBefore = kDefaultTraceKeepBefore;
};

// The one settings record. Written on the GUI thread only; worker threads read it.
extern ProgramSettings g_settings;

// Assigns the start-up defaults; LastExerciseName and TraceLineWidth keep their values.
void SetDefaultSettings(ProgramSettings& s);
ProgramSettings DefaultSettings();

// Reads "qorw.cfg" of the program folder into g_settings; a missing file changes nothing.
void ReadSettings();
// Writes g_settings to "qorw.cfg"; a file that cannot be created is skipped silently.
void WriteSettings();

// The pieces of the two above, for any record and file.
void ReadSettingsFile(const std::string& path, ProgramSettings& s);
bool WriteSettingsFile(const std::string& path, const ProgramSettings& s);
// Applies one line as if it had been read from the file.
void ApplySettingsLine(const std::string& line, ProgramSettings& s);
// The lines the writer writes, each with its "\n": the ten of every console, then the settings
// that differ from their defaults.
std::string FormatSettings(const ProgramSettings& s);
// The keys the reader knows, in table order.
const std::vector<std::string>& SettingsKeys();

}  // namespace qorw
