// qorw-cli act show NAME: the programme "NAME.act" of the program folder as the console shows it.
// qorw-cli act run NAME [--seconds S]: runs it on the trainer as an exercise would, printing every
// switching command as it is sent, so a technician can check the lights of a range.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "CliCommand.h"
#include "CliLink.h"
#include "active/LinkSwitches.h"
#include "active/ProgrammeFiles.h"
#include "active/SmartTarget.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "platform/Ticks.h"

namespace qorw::cli {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

int RunShow(Args args) {
    if (args.size() != 1) return UsageError("ожидалось: act show ИМЯ");
    const std::unique_ptr<CSmartTarget> programme = MakeIdleProgramme();
    if (!programme->Load(ProgrammeName(args[0]))) return 1;  // the message went to stderr
    for (const std::string& line : programme->Describe()) std::printf("%s\n", line.c_str());
    return 0;
}

// A runner with its own polled timers, all of which this tool fires itself.
struct PolledRunner {
    PolledTimerHost* timers = nullptr;
    std::unique_ptr<CSmartTarget> runner;
    PolledRunner(int target, int timerBase, TargetSwitches& switches) {
        runner = std::make_unique<CSmartTarget>(target, timerBase, switches, [this](TimerHost::Handler h) {
            auto host = std::make_unique<PolledTimerHost>(std::move(h));
            timers = host.get();
            return host;
        });
    }
    // Past its last line, or held on a due line (a stop or a command it cannot run), with no
    // timer left running.
    bool Idle() const { return (runner->NextIndex() >= runner->Count() || held) && timers->RunningCount() == 0; }
    bool held = false;
};

int RunProgramme(Args args) {
    if (int status = LoadLinkSettings(args)) return status;
    double seconds = 0;
    if (int status = TakeSecondsOption(args, seconds)) return status;
    if (args.size() != 1) return UsageError("ожидалось: act run ИМЯ [--seconds S]");

    NoTargetSwitches none;
    PolledRunner main(kMainRunner, kDefaultTimerBase, none);
    if (!main.runner->Load(ProgrammeName(args[0]))) return 1;
    if (Detect() != 0) return 1;

    uint32_t start = SteadyTicks();
    LinkSwitches switches([&start](SwitchCommand command, int t) {
        const char* what = command == SwitchCommand::LightOn    ? "включить"
                           : command == SwitchCommand::LightOff ? "выключить"
                                                                : "выстрел";
        std::printf("%7.1f ms  T%d  %s\n", double(SteadyTicks() - start), t + 1, what);
        std::fflush(stdout);
    });
    // The main runner switches too (random lighting): give it the printing link.
    PolledRunner lead(kMainRunner, kDefaultTimerBase, switches);
    lead.runner->SelectFor(kMainRunner, *main.runner);

    int live[kTargetCount] = {};
    for (int t = 0; t < kTargetCount; ++t) {
        live[t] = g_linkState[t] >= kLinkBasic;
        g_pollEnabled[t] = live[t] != 0;
    }
    g_linkMode = ChooseLinkMode(false);
    StartReader();
    AllLightsOffOnce();

    std::vector<std::unique_ptr<PolledRunner>> runners;
    for (int t = 0; t < kTargetCount; ++t) {
        if (!live[t]) continue;
        runners.push_back(std::make_unique<PolledRunner>(t, kDefaultTimerBase + 5 * t, switches));
        runners.back()->runner->SelectFor(t, *main.runner);
    }
    std::vector<PolledRunner*> all{&lead};
    for (auto& r : runners) all.push_back(r.get());

    std::signal(SIGINT, OnInterrupt);
    start = SteadyTicks();
    for (PolledRunner* r : all) r->runner->Start();
    for (;;) {
        const uint32_t elapsed = SteadyTicks() - start;
        bool idle = true;
        for (PolledRunner* r : all) {
            const int before = r->runner->NextIndex();
            r->runner->Poll(elapsed);
            r->timers->Poll();
            // A runner that stays on a due line is held there (stop or unknown command).
            const int next = r->runner->NextIndex();
            r->held = next == before && next < r->runner->Count() &&
                      r->runner->StartTimes()[size_t(next)] <= elapsed;
            idle = idle && r->Idle();
        }
        if (idle || g_interrupted || (seconds > 0 && elapsed >= seconds * 1000)) break;
        SleepMs(1);
    }
    for (int t = 0; t < kTargetCount; ++t)
        if (live[t]) switches.LightOff(t);
    StopReader();
    return 0;
}

const CliRegistrar show({"act show", "act show ИМЯ                    программа активных мишеней ИМЯ.act", RunShow});
const CliRegistrar run({"act run", "act run ИМЯ [--seconds S] [--port N]  выполнить программу на тренажере", RunProgramme});

}  // namespace

}  // namespace qorw::cli
