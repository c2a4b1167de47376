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
// Any program of build/bin.
CliResult RunProgram(const std::string& program, const std::string& args);

}  // namespace qorw::test
