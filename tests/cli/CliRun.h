#pragma once
// Runs build/bin/qorw-cli with arguments and collects its output and exit status.
#include <string>

namespace qorw::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

CliResult RunCli(const std::string& args);
// A program still running after this long is ended; its status is then 124 or 137.
constexpr int kProgramTimeLimitS = 240;
// Any program of build/bin; `wrapper` runs it (another user's rights, say), none when empty.
CliResult RunProgram(const std::string& program, const std::string& args, const std::string& wrapper = "");
// Why program cannot run at all under wrapper (another user whom a folder above the build or the
// system's libraries is closed to, as in a root folder of mode 0700); empty when it runs.
std::string WhyItCannotRun(const std::string& program, const std::string& wrapper);

}  // namespace qorw::test
