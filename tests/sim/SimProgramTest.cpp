// qorw-sim as a person runs it: a unit behind a symbolic link, answering from a script and
// logging the wire.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include "config/Settings.h"
#include "link/FrameCodec.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "support/TempHome.h"

extern char** environ;

namespace qorw {
namespace {

// Starts qorw-sim from QORW_BIN_DIR with the given arguments, sending its stdout and stderr to
// /dev/null, and returns its pid.
pid_t Spawn(const std::vector<std::string>& args) {
    const std::string exe = std::string(std::getenv("QORW_BIN_DIR")) + "/qorw-sim";
    std::vector<char*> argv = {const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the child ends, then gives its exit code, or -1 if it did not exit normally (for
// example, it was killed by a signal).
int ExitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SimProgram, AnswersFromItsScriptBehindALinkAndLogsTheWire) {
    test::TempHome home;
    // Each script line reads time, target, channel, x, y, level and an optional "shot". At 0 ms
    // target 1 reads 300, -600, 3000, and target 2 has a shot pending.
    home.Write("script.txt", "0 1 1 300 -600 3000\n0 2 1 10 10 2000 shot\n");
    ::mkdir(home.File("Ports").c_str(), 0755);
    const pid_t pid = Spawn({"--link", home.File("Ports/COM3"), "--kind", "basic", "--targets", "1,2", "--script",
                             home.File("script.txt"), "--log", home.File("wire.log"), "--seconds", "3"});
    struct stat st{};
    // Waits up to about 2000 one-millisecond pauses for the simulator to create its link.
    for (int i = 0; i < 2000 && ::stat(home.File("Ports/COM3").c_str(), &st) != 0; ++i) SleepMs(1);
    ASSERT_EQ(OpenPort(3, false), 0);
    TrainerSample s;
    ASSERT_EQ(PollBasic(PortChannel(), 0, s), kPollOk);
    // The coordinates arrive divided by the level: 300/3000 = 0.1 and -600/3000 = -0.2.
    EXPECT_DOUBLE_EQ(s.x[0], 0.1);
    EXPECT_DOUBLE_EQ(s.y[0], -0.2);
    ASSERT_EQ(PollBasic(PortChannel(), 1, s), kPollOk);
    EXPECT_EQ(s.shot[0], 1);
    // Only targets 1 and 2 were given with --targets. Indexes are zero-based, so index 2 is target
    // 3.
    EXPECT_EQ(PollBasic(PortChannel(), 2, s), kPollNoReply) << "target 3 is not connected";
    ClosePort();
    // --seconds 3 bounds the run, after which the simulator exits with 0.
    EXPECT_EQ(ExitStatus(pid), 0);
    EXPECT_NE(::lstat(home.File("Ports/COM3").c_str(), &st), 0) << "the link goes with the simulator";

    const std::string log = home.Read("wire.log");
    // The reply frame carries the scripted reading as 16-bit big-endian values: 01 2C is 300, FD
    // A8 is -600 and 0B B8 is 3000. The second byte and the last byte (the checksum) may be any
    // value.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\n? +[0-9]+\.[0-9]{3} rx F0  poll T1\n +[0-9]+\.[0-9]{3} tx 01 [0-9A-F]{2} 01 2C FD A8 0B B8 [0-9A-F]{2}\n)")))
        << log;
    EXPECT_NE(log.find("rx B1  ack T2"), std::string::npos) << log;
}

TEST(SimProgram, RefusesBadArguments) {
    test::TempHome home;
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {},
             {"--link", home.File("a"), "--device", "/dev/null"},
             {"--link", home.File("a"), "--kind", "triple"},
             {"--link", home.File("a"), "--targets", "7"},
             {"--link", home.File("a"), "--faults", "noise=1"},
             {"--link", home.File("a"), "--script", home.File("missing.txt")},
         }) {
        // Every set is refused with exit code 2: no arguments at all, an unknown option, an
        // unknown kind, target 7, an unknown fault name, or a missing script.
        EXPECT_EQ(ExitStatus(Spawn(args)), 2) << (args.empty() ? "" : args.back());
    }
}

}  // namespace
}  // namespace qorw
