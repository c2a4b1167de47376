/*
 * Keeps the table of subcommands and the helpers that commands use to pull options out of their
 * words. The registry is a function-local static, so a CliRegistrar constructed during any file's
 * static initialization finds it ready. Each Take helper removes what it consumes. After the
 * helpers run, any words left over are the command's positional arguments or its surplus.
 */
#include "CliCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace qorw::cli {

namespace {
std::vector<CliCommand>& Registry() {
    static std::vector<CliCommand> commands;
    return commands;
}
}  // namespace

CliRegistrar::CliRegistrar(CliCommand command) { Registry().push_back(std::move(command)); }

const std::vector<CliCommand>& Commands() { return Registry(); }

int UsageError(const std::string& message) {
    std::fprintf(stderr, "qorw-cli: %s\n", message.c_str());
    return 2;
}

// Only the first match is taken. A flag that is the last word, with no value after it, is skipped
// and left in args. For example, {"7", "--pdf", "a.pdf"} returns "a.pdf" and leaves {"7"}, and
// "--pdf=" gives an empty value.
std::optional<std::string> TakeOption(Args& args, const std::string& flag) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == flag && i + 1 < args.size()) {
            std::string value = args[i + 1];
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
            return value;
        }
        if (args[i].rfind(flag + "=", 0) == 0) {
            std::string value = args[i].substr(flag.size() + 1);
            args.erase(args.begin() + long(i));
            return value;
        }
    }
    return std::nullopt;
}

bool TakeFlag(Args& args, const std::string& flag) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == flag) {
            args.erase(args.begin() + long(i));
            return true;
        }
    }
    return false;
}

int TakeSecondsOption(Args& args, double& seconds) {
    std::optional<std::string> s = TakeOption(args, "--seconds");
    // An absent option leaves seconds as the caller set it.
    if (!s) return 0;
    char* end = nullptr;
    const double value = std::strtod(s->c_str(), &end);
    // "3s" fails on *end, and "0" or "-2" fail the positive test. "nan" fails too, because the
    // comparison with NaN is false.
    if (s->empty() || *end || !(value > 0)) return UsageError("неверное число секунд: " + *s);
    seconds = value;
    return 0;
}

std::optional<long> ParseLong(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtol sets errno only on overflow, so it is cleared first to keep a stale value from
    // rejecting good text.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The end check rejects trailing text such as "12x". Leading spaces and a sign are still
    // accepted by strtol.
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

}  // namespace qorw::cli
