#pragma once
// qorw-cli subcommands. Each file cmd_*.cpp registers its commands with a static
// CliRegistrar, so a subsystem adds its tools without touching the others.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qorw::cli {

using Args = std::vector<std::string>;

struct CliCommand {
    std::string name;   // "settings", "archive list", ...: words the user types
    std::string usage;  // one line for the help text
    std::function<int(Args args)> run;  // args after the name words; returns the exit status
};

class CliRegistrar {
public:
    explicit CliRegistrar(CliCommand command);
};

const std::vector<CliCommand>& Commands();

// Exit status 2 with the message on stderr: bad words, unknown keys, bad values.
int UsageError(const std::string& message);
// Removes "--flag VALUE" (or "--flag=VALUE") from args and returns VALUE.
std::optional<std::string> TakeOption(Args& args, const std::string& flag);
// Removes a bare "--flag" from args; true when it was there.
bool TakeFlag(Args& args, const std::string& flag);
// "--seconds S" (a positive number) into seconds when given; 0, or the usage error's status.
int TakeSecondsOption(Args& args, double& seconds);
// Whole-text integer conversion; nothing for "", "12x", out of range.
std::optional<long> ParseLong(const std::string& text);

}  // namespace qorw::cli
