#pragma once
// `qorw-sim` as a process of its own beside a benchmark, so that its CPU time stays out of the
// benchmark's figures. The including target defines QORW_BIN_DIR and depends on qorw-sim.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/Ticks.h"

extern char** environ;

namespace qorw::bench {

// Starts qorw-sim on a pseudo-terminal that `link` will name, with these further options, and
// waits up to 3 s for the link to appear; its process id, or -1.
inline pid_t StartSimulator(const std::string& link, const std::vector<std::string>& options) {
    const std::string exe = std::string(QORW_BIN_DIR) + "/qorw-sim";
    std::vector<std::string> args = {exe, "--link", link};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    struct stat st{};
    for (int i = 0; pid > 0 && i < 3000 && ::stat(link.c_str(), &st) != 0; ++i) SleepMs(1);
    return pid;
}

inline void StopSimulator(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

}  // namespace qorw::bench
