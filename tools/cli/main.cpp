// qorw-cli: the console's headless tools, on the same code as the console.
#include <cstdio>
#include <algorithm>
#include <optional>
#include <string>

#include "CliCommand.h"
#include "QorwVersion.h"
#include "config/ProgramFolder.h"
#include "config/Settings.h"

using namespace qorw::cli;

namespace {
void PrintHelp(std::FILE* out) {
    std::fprintf(out, "Использование: qorw-cli КОМАНДА [ПАРАМЕТРЫ] [--home ПАПКА] [--archive АДРЕС]\n\nКоманды:\n");
    for (const CliCommand& c : Commands()) std::fprintf(out, "  %s\n", c.usage.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    qorw::SetProgramFolder(qorw::FindProgramFolder(argc, argv));
    Args args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("qorw-cli %s\n", QORW_VERSION);
        return 0;
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    // The archive the console of this folder uses, unless --archive names another: a server's
    // address, or "" for the file Qorw.db.
    {
        qorw::ProgramSettings file;
        qorw::ReadSettingsFile(qorw::ProgramPath("qorw.cfg"), file);
        qorw::g_settings.ArchiveServer = file.ArchiveServer;
    }
    if (std::optional<std::string> server = TakeOption(args, "--archive")) qorw::g_settings.ArchiveServer = *server;
    // The longest registered name whose words begin the arguments ("archive list" before "archive").
    const CliCommand* best = nullptr;
    size_t bestWords = 0;
    for (const CliCommand& c : Commands()) {
        Args words;
        for (size_t p = 0, q; p <= c.name.size(); p = q + 1) {
            q = c.name.find(' ', p);
            if (q == std::string::npos) q = c.name.size();
            words.push_back(c.name.substr(p, q - p));
        }
        if (words.size() > args.size() || words.size() <= bestWords) continue;
        if (std::equal(words.begin(), words.end(), args.begin())) {
            best = &c;
            bestWords = words.size();
        }
    }
    if (!best) {
        std::string typed = args[0];
        if (args.size() > 1 && args[1].rfind("--", 0) != 0) typed += " " + args[1];
        PrintHelp(stderr);
        return UsageError("неизвестная команда: " + typed);
    }
    return best->run(Args(args.begin() + long(bestWords), args.end()));
}
