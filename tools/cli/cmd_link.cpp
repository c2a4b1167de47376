// qorw-cli ports | find | detect | monitor: the trainer link from the command line, on the
// console's own link code.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "CliCommand.h"
#include "CliLink.h"
#include "config/FileErrors.h"
#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "link/LinkPort.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/LinkTexts.h"
#include "link/Reader.h"
#include "link/Sampling.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"

namespace qorw::cli {

namespace {

// Only the SIGINT handler sets this. It is volatile sig_atomic_t so the loop in RunMonitor sees
// the change.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

int RunPorts(Args args) {
    if (!args.empty()) return UsageError("лишние параметры: " + args[0]);
    // Per port: its device, the stable name that survives re-plugging ("-" for none), the group
    // that owns the device and whether this user may open it.
    for (int n : EnumeratePorts()) {
        // Each port is printed with its tab-separated columns: the port name, then the device
        // path.
        const std::string device = ComDevicePath(n);
        const DeviceAccess a = DescribeDevice(device);
        std::printf("%s\t%s\t%s\t%s\t%s\n", ComPortName(n).c_str(), device.c_str(),
                    a.stableName.empty() ? "-" : a.stableName.c_str(), a.group.c_str(),
                    a.allowed ? "доступ есть" : "нет доступа");
    }
    return 0;
}

int RunFind(Args args) {
    const bool save = TakeFlag(args, "--save");
    // LoadLinkSettings takes its own options out of args first, so only unknown words are left for
    // the check below.
    if (int status = LoadLinkSettings(args)) return status;
    if (!args.empty()) return UsageError("лишние параметры: " + args[0]);
    Say(kSearchingText);
    std::string name, refused;
    // Found is 0 when no trainer answers. Otherwise found - 1 is the port index, which is what
    // gets stored in SerialPort below.
    const int found = SearchTrainer(name, &refused);
    if (!found) {
        // When the search reports refused ports, the not-found message names them.
        Say(refused.empty() ? std::string(kTrainerNotFoundText) : FormatTrainerNotFoundWithRefused(refused));
        return 1;
    }
    Say(FormatFoundOn(name));
    if (save) {
        g_settings.SerialPort = found - 1;
        // A script that runs the console next trusts the exit status: a port not saved is a failure.
        const std::string path = ProgramPath("qorw.cfg");
        if (!WriteSettingsFile(path, g_settings)) {
            // Errno is read at once, so the message reports the write's error before later calls
            // can change it.
            const int error = errno;
            std::fprintf(stderr, "qorw-cli: порт не сохранен, не удается записать файл %s: %s\n", path.c_str(),
                         FileErrorText(error).c_str());
            return 1;
        }
    }
    return 0;
}

int RunDetect(Args args) {
    if (int status = LoadLinkSettings(args)) return status;
    if (!args.empty()) return UsageError("лишние параметры: " + args[0]);
    // The command's exit status is Detect's status.
    return Detect();
}

void PrintSlot(const char* name, int target, double x, double y, int level, int shot) {
    // Targets print 1-based, and name is "" for the first slot or "/2" for the second channel.
    std::printf("T%d%s x=%.4f y=%.4f level=%d shot=%d\n", target, name, x, y, level, shot);
}

int RunMonitor(Args args) {
    if (int status = LoadLinkSettings(args)) return status;
    double seconds = 5;
    if (int status = TakeSecondsOption(args, seconds)) return status;
    auto modeText = TakeOption(args, "--mode");
    if (!args.empty()) return UsageError("лишние параметры: " + args[0]);
    // The mode is checked before Detect, so a mistyped mode fails without touching the link.
    if (modeText && *modeText != "basic" && *modeText != "extended" && *modeText != "dual")
        return UsageError("неизвестный режим: " + *modeText + " (basic|extended|dual)");
    if (Detect() != 0) return 1;

    // Without --mode, ChooseLinkMode picks the mode.
    const LinkMode mode = !modeText               ? ChooseLinkMode(true)
                          : *modeText == "basic"    ? LinkMode::basic
                          : *modeText == "extended" ? LinkMode::extended
                                                    : LinkMode::dual;
    g_linkMode = mode;
    // Only targets whose link state reached kLinkBasic are polled; the others are skipped both in
    // the loop and in the summary.
    for (int t = 0; t < kTargetCount; ++t) g_pollEnabled[t] = g_linkState[t] >= kLinkBasic;
    // The reader starts only after g_linkMode and g_pollEnabled are set, and it is stopped before
    // the summary is printed.
    StartReader();

    std::signal(SIGINT, OnInterrupt);
    int samples[kTargetCount] = {}, shots[kTargetCount] = {};
    const uint32_t start = SteadyTicks();
    // The loop ends on Ctrl+C or after seconds * 1000 ms of steady time; the default is 5 s.
    while (!g_interrupted && SteadyTicks() - start < seconds * 1000) {
        for (int t = 0; t < kTargetCount; ++t) {
            if (!g_pollEnabled[t]) continue;
            TrainerSample s;
            // All waiting samples for a target are taken on each pass.
            while (TakeSampleAllChannels(t, s) == kTakeOk) {
                ++samples[t];
                // Dual mode prints slots 1 and 2 as two channels; the other modes use slot 0.
                if (mode == LinkMode::dual) {
                    PrintSlot("", t + 1, s.x[1], s.y[1], s.level[1], s.shot[1]);
                    PrintSlot("/2", t + 1, s.x[2], s.y[2], s.level[2], s.shot[2]);
                    shots[t] += s.shot[1] + s.shot[2];
                } else {
                    PrintSlot("", t + 1, s.x[0], s.y[0], s.level[0], s.shot[0]);
                    shots[t] += s.shot[0];
                }
            }
        }
        SleepMs(1);
    }
    StopReader();
    // The rate uses the measured time, not the requested one: 500 samples over 5.0 s print as
    // 100.0/s.
    const double elapsed = (SteadyTicks() - start) / 1000.0;
    for (int t = 0; t < kTargetCount; ++t)
        if (g_pollEnabled[t])
            std::printf("T%d: %d samples, %.1f/s, %d shots\n", t + 1, samples[t], samples[t] / elapsed, shots[t]);
    return 0;
}

const CliRegistrar ports({"ports", "ports                           COM-порты, которые есть: устройство, постоянное имя, группа, доступ", RunPorts});
const CliRegistrar find({"find", "find [--save]                   поиск тренажера по всем портам", RunFind});
const CliRegistrar detect({"detect", "detect [--port N]               поиск мишеней на порту SerialPort", RunDetect});
const CliRegistrar monitor({"monitor",
                            "monitor [--seconds S] [--mode basic|extended|dual] [--port N]   отсчеты мишеней",
                            RunMonitor});

}  // namespace

}  // namespace qorw::cli
