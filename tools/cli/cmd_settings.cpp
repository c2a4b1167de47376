// qorw-cli settings [KEY=VALUE ...] and qorw-cli counter [--set N]
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CliCommand.h"
#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "config/TotalShots.h"

namespace qorw::cli {

namespace {

// The file reader ignores what does not scan; from the command line it is an error instead.
bool ValidSettingValue(const std::string& key, const std::string& value) {
    // Texts to the end of their line; an empty server address puts the archive back in the file.
    if (key == "LastExerciseName" || key == "ArchiveServer") return value.find_first_of("\r\n") == std::string::npos;
    // This key accepts any value without a check.
    if (key == "CT-unused-RoundWeight") return true;
    // From here on every key is numeric, and an empty value is refused.
    if (value.empty()) return false;
    char* end = nullptr;
    errno = 0;
    if (key == "SerialPort") {
        // With base 0, as with "%i", "0x10" reads as 16 and a leading 0 means octal.
        const long v = std::strtol(value.c_str(), &end, 0);  // as "%i" reads it
        // The whole text must be read and the value must fit in int32.
        return errno == 0 && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX;
    }
    // The other numeric keys take decimal digits only, so a sign such as "-1" is refused.
    if (value.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long v = std::strtoull(value.c_str(), &end, 10);
    // Errno reports overflow of unsigned long long; the value must also fit in uint32.
    return errno == 0 && v <= UINT32_MAX;
}

int RunSettings(Args args) {
    // The defaults come first, so keys missing from the file keep their default values.
    ProgramSettings s = DefaultSettings();
    const std::string path = ProgramPath("qorw.cfg");
    ReadSettingsFile(path, s);
    for (const std::string& a : args) {
        // The text is split at the first '=', so a value may itself contain '='.
        const size_t eq = a.find('=');
        if (eq == std::string::npos) return UsageError("ожидалось КЛЮЧ=ЗНАЧЕНИЕ: " + a);
        const std::string key = a.substr(0, eq), value = a.substr(eq + 1);
        bool known = false;
        for (const std::string& k : SettingsKeys()) known = known || k == key;
        if (!known) return UsageError("неизвестный ключ настроек: " + key);
        if (!ValidSettingValue(key, value)) return UsageError("неверное значение для " + key + ": " + value);
        // The pair goes through the same line parser the file uses, as "KEY = VALUE".
        ApplySettingsLine(key + " = " + value, s);
    }
    // The file is written only when something was given; with no arguments the command just prints
    // the settings.
    if (!args.empty() && !WriteSettingsFile(path, s)) {
        std::fprintf(stderr, "qorw-cli: не удается записать файл %s\n", path.c_str());
        return 1;
    }
    std::fputs(FormatSettings(s).c_str(), stdout);
    return 0;
}

int RunCounter(Args args) {
    std::optional<std::string> set = TakeOption(args, "--set");
    if (!args.empty()) return UsageError("лишние параметры: " + args[0]);
    const std::string path = ProgramPath("Qor.tsh");
    if (set) {
        std::optional<long> n = ParseLong(*set);
        // The count must fit in int32_t before it is written.
        if (!n || *n < INT32_MIN || *n > INT32_MAX) return UsageError("неверное число выстрелов: " + *set);
        if (WriteTotalShotsFile(path, int32_t(*n)) != 0) {
            std::fprintf(stderr, "qorw-cli: не удается записать файл %s\n", path.c_str());
            return 1;
        }
    }
    // The counter is read back after any write, so the output shows what the file now holds.
    std::atomic<int32_t> count{0};
    ReadTotalShotsFile(path, count);
    std::printf("%li\n", long(count.load()));
    return 0;
}

const CliRegistrar settings({"settings", "settings [КЛЮЧ=ЗНАЧЕНИЕ ...]   показать (и изменить) настройки qorw.cfg",
                             RunSettings});
const CliRegistrar counter({"counter", "counter [--set N]               счетчик выстрелов Qor.tsh", RunCounter});

}  // namespace

}  // namespace qorw::cli
