#pragma once
// Whole processes timed the way a technician meets them: wall and CPU time of one run, and the
// medians of many; also the CPU time of the process itself.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace qorw::bench {

// CPU time (user + system) so far, of this process (RUSAGE_SELF) or of its waited-for children
// (RUSAGE_CHILDREN).
inline double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double ChildrenCpuSeconds() { return CpuSeconds(RUSAGE_CHILDREN); }

struct Timing {
    double wall = -1, cpu = -1;  // seconds; negative when the command failed
};

// Wall time and CPU time (user + system) of one process, its output into the file out.
inline Timing Run(const std::vector<std::string>& argv, const char* out = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Timing t;
    const double cpuBefore = ChildrenCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return t;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = ChildrenCpuSeconds() - cpuBefore;
    return t;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct Runs {
    std::vector<double> walls, cpus;
    bool Add(const Timing& t) {
        walls.push_back(t.wall);
        cpus.push_back(t.cpu);
        return t.wall >= 0;
    }
    double Wall() const { return Median(walls); }
    double Cpu() const { return Median(cpus); }
};

// Our command and the yardstick's, in turns (other work on the machine then slows both alike),
// runs times each; false when one failed.
inline bool TakeTurns(const std::vector<std::string>& ours, const std::vector<std::string>& theirs, int runs,
                      Runs& ourRuns, Runs& theirRuns) {
    for (int i = 0; i < runs; ++i)
        if (!ourRuns.Add(Run(ours)) || !theirRuns.Add(Run(theirs))) return false;
    return true;
}

}  // namespace qorw::bench
