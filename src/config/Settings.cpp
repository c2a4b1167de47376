/*
 * Keeps the one global settings record and moves it to and from "qorw.cfg". Rules binds each key
 * to a parser that writes into a given record, and one table serves three uses: reading a file,
 * applying a single line and listing the keys. FormatSettings writes its lines by hand, in its own
 * order. ReadSettings and WriteSettings are the program-folder forms of the path-taking functions.
 */
#include "config/Settings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "config/KeyValueFile.h"
#include "config/ProgramFolder.h"
#include "config/ServerAddress.h"
#include "config/TextFile.h"

namespace qorw {

// Starts from the struct's own initialisers, which are zeros and the TraceKeepBefore default;
// SetDefaultSettings is not applied to it here.
ProgramSettings g_settings;

void SetDefaultSettings(ProgramSettings& s) {
    s.SerialPort = 1;
    s.RedrawInterval = 1;
    s.AutoLoadExercise = 0;
    s.RoundGun = 2;
    s.PostShootTime = 100;
    s.TraceLenght = 1000;
    s.FlagDefaultPrinter = 0;
    s.FlagAutoFindPort = 0;
    s.TraceKeepBefore = kDefaultTraceKeepBefore;
}

ProgramSettings DefaultSettings() {
    ProgramSettings s;
    SetDefaultSettings(s);
    return s;
}

namespace {

const char kFileName[] = "qorw.cfg";

// Each parser keeps a reference to s, so the table is only good while s lives, and it is built
// anew for every record passed in. u makes the parser for any unsigned field.
std::vector<KeyRule> Rules(ProgramSettings& s) {
    auto u = [](uint32_t& field) { return [&field](const std::string& l) { ScanUnsigned(l, field); }; };
    return {
        {"SerialPort", [&s](const std::string& l) { ScanInt(l, s.SerialPort); }},
        {"RedrawInterval", u(s.RedrawInterval)},
        {"AutoLoadExercise", u(s.AutoLoadExercise)},
        {"CT-unused-RoundWeight", nullptr},  // known, has no field, never written
        {"RoundGun", u(s.RoundGun)},
        {"PostShootTime", u(s.PostShootTime)},
        {"TraceLenght", u(s.TraceLenght)},
        {"FlagDefaultPrinter", u(s.FlagDefaultPrinter)},
        {"LastExerciseName", [&s](const std::string& l) { ScanText(l, s.LastExerciseName); }},
        {"TraceLineWidth",
         [&s](const std::string& l) {
             if (ScanUnsigned(l, s.TraceLineWidth)) s.TraceLineWidth = std::min(s.TraceLineWidth, kMaxTraceLineWidth);
         }},
        {"FlagAutoFindPort", u(s.FlagAutoFindPort)},
        {"ArchiveServer", [&s](const std::string& l) { ScanText(l, s.ArchiveServer); }},
        {"TraceKeepBefore", u(s.TraceKeepBefore)},
    };
}

// The format attribute lets the compiler check the arguments against valueFormat. buf holds the
// value alone, and a 32-bit number in decimal takes at most 11 characters, as -2147483648 does.
std::string Line(const char* key, const char* valueFormat, ...) __attribute__((format(printf, 2, 3)));
std::string Line(const char* key, const char* valueFormat, ...) {
    std::string line = std::string(key) + " = ";
    va_list args;
    va_start(args, valueFormat);
    char buf[32];
    std::vsnprintf(buf, sizeof buf, valueFormat, args);
    va_end(args);
    return line + buf + "\n";
}

}  // namespace

// Built once, from a table bound to a record that dies right after; only the key strings outlive
// it.
const std::vector<std::string>& SettingsKeys() {
    static const std::vector<std::string> keys = [] {
        ProgramSettings s;
        std::vector<std::string> k;
        for (const KeyRule& r : Rules(s)) k.emplace_back(r.key);
        return k;
    }();
    return keys;
}

void ApplySettingsLine(const std::string& line, ProgramSettings& s) { ApplyKeyValueLine(line, Rules(s)); }

void ReadSettingsFile(const std::string& path, ProgramSettings& s) { ReadKeyValueFile(path, Rules(s), 1001); }

// Ten lines are written for every console, in an order that is not the table's: LastExerciseName
// comes fourth here. For example, TraceKeepBefore 4000 writes nothing, while 2500 writes
// "TraceKeepBefore = 2500".
std::string FormatSettings(const ProgramSettings& s) {
    // Only a console that uses a server writes the key: everyone else's file stays as it was. An
    // address whose password cannot be taken out is not written at all.
    const std::string server = s.ArchiveServer.empty() ? std::string() : WithoutPassword(s.ArchiveServer);
    // The path is written whole however long it is: the reader takes whole lines, and a cut
    // path would name a file that does not exist.
    return Line("SerialPort", "%i", s.SerialPort) + Line("RedrawInterval", "%u", s.RedrawInterval) +
           Line("AutoLoadExercise", "%u", s.AutoLoadExercise) + "LastExerciseName = " + s.LastExerciseName + "\n" +
           Line("RoundGun", "%u", s.RoundGun) + Line("PostShootTime", "%u", s.PostShootTime) +
           Line("TraceLenght", "%u", s.TraceLenght) + Line("TraceLineWidth", "%u", s.TraceLineWidth) +
           Line("FlagDefaultPrinter", "%u", s.FlagDefaultPrinter) +
           Line("FlagAutoFindPort", "%u", s.FlagAutoFindPort) +
           (server.empty() ? std::string() : "ArchiveServer = " + server + "\n") +
           (s.TraceKeepBefore != kDefaultTraceKeepBefore ? Line("TraceKeepBefore", "%u", s.TraceKeepBefore) : "");
}

bool WriteSettingsFile(const std::string& path, const ProgramSettings& s) {
    return WriteFileBytes(path, FormatSettings(s));
}

void ReadSettings() { ReadSettingsFile(ProgramPath(kFileName), g_settings); }

void WriteSettings() { WriteSettingsFile(ProgramPath(kFileName), g_settings); }

}  // namespace qorw
