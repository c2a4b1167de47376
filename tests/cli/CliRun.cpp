/*
 * Runs a program from the build's bin folder through the shell under timeout, using QORW_BIN_DIR
 * or the current folder when it is unset. Standard output is read through popen. The error text is
 * read from a file named by the process id, which is removed afterwards.
 */
#include "CliRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/TempHome.h"

namespace qorw::test {

CliResult RunCli(const std::string& args) { return RunProgram("qorw-cli", args); }

CliResult RunProgram(const std::string& program, const std::string& args, const std::string& wrapper) {
    const char* bin = std::getenv("QORW_BIN_DIR");
    const std::string exe = std::string(bin ? bin : ".") + "/" + program;
    const std::string errFile = TestOutputDir() + "cli-stderr-" + std::to_string(getpid()) + ".txt";
    CliResult r;
    // A program that hangs (on a message box nobody answers, say) fails its test instead of
    // holding the whole run.
    const std::string cmd = "timeout -k 5 " + std::to_string(kProgramTimeLimitS) + " " + wrapper + (wrapper.empty() ? "" : " ") + exe + " " + args + " 2>" + errFile;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        const int st = pclose(p);
        // When popen fails, status stays -1 and the output stays empty. A program ended by a
        // signal also gives -1.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(errFile.c_str());
    return r;
}

std::string WhyItCannotRun(const std::string& program, const std::string& wrapper) {
    const CliResult r = RunProgram(program, "--version", wrapper);
    // Empty when --version exits with 0. Otherwise the wrapper, the program and the program's
    // error text.
    return r.status == 0 ? std::string() : wrapper + " " + program + " --version: " + r.err;
}

}  // namespace qorw::test
