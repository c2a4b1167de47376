// qorw-cli archive print: the printed page is drawn with Qt, whose libraries would cost every
// other command of this tool their loading time at start-up. The command runs in its own
// program, qorw-cli-print, which lies beside this one and takes the same words.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CliArchive.h"
#include "CliCommand.h"
#include "config/ProgramFolder.h"
#include "config/Settings.h"

namespace qorw::cli {

namespace {

int RunPrintProgram(Args args) {
    char self[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string helper = n > 0 ? std::string(self, size_t(n)) : std::string();
    helper = helper.substr(0, helper.rfind('/') + 1) + "qorw-cli-print";
    std::vector<std::string> words = {helper, "archive", "print"};
    words.insert(words.end(), args.begin(), args.end());
    words.insert(words.end(), {"--home", ProgramFolder(), "--archive", g_settings.ArchiveServer});
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(helper.c_str(), argv.data());
    std::fprintf(stderr, "qorw-cli: не удается запустить %s: %s\n", helper.c_str(), std::strerror(errno));
    return 1;
}

const CliRegistrar print({"archive print", kArchivePrintUsage, RunPrintProgram});

}  // namespace

}  // namespace qorw::cli
