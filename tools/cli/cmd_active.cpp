// qorw-cli act show NAME: the programme "NAME.act" of the program folder as the console shows it.
#include <cstdio>

#include "CliCommand.h"
#include "active/SmartTarget.h"
#include "active/TargetSwitches.h"
#include "platform/MessageSink.h"

namespace qorw::cli {

namespace {

// Showing a programme switches nothing.
class NoSwitches : public TargetSwitches {
public:
    void LightOn(int) override {}
    void LightOff(int) override {}
    void ReturnShot(int) override {}
};

std::unique_ptr<TimerHost> PolledHost(TimerHost::Handler h) { return std::make_unique<PolledTimerHost>(std::move(h)); }

int RunShow(Args args) {
    if (args.size() != 1) return UsageError("ожидалось: act show ИМЯ");
    std::string name = args[0];
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".act") == 0) name.resize(name.size() - 4);
    NoSwitches none;
    CSmartTarget programme(kMainRunner, kDefaultTimerBase, none, PolledHost);
    if (!programme.Load(name)) return 1;  // the message went to stderr
    for (const std::string& line : programme.Describe()) std::printf("%s\n", line.c_str());
    return 0;
}

const CliRegistrar show({"act show", "act show ИМЯ                    программа активных мишеней ИМЯ.act", RunShow});

}  // namespace

}  // namespace qorw::cli
