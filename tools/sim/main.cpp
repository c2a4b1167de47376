// qorw-sim: a trainer unit on a pseudo-terminal (or a real serial line) for the console, the
// tools and the tests to talk to without hardware.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QorwVersion.h"
#include "platform/Ticks.h"
#include "sim/TrainerSim.h"

using namespace qorw::sim;

namespace {

// Written only by OnSignal and read by the wait loop in main; volatile sig_atomic_t is the type a
// signal handler may set.
volatile std::sig_atomic_t g_quit = 0;
void OnSignal(int) { g_quit = 1; }

const char kUsage[] =
    "Использование: qorw-sim (--link ПУТЬ | --device УСТРОЙСТВО) [--kind basic|extended|dual]\n"
    "                [--targets 1,3,5] [--pace] [--shots until-ack|once] [--script ФАЙЛ] [--faults СПИСОК]\n"
    "                [--log ФАЙЛ] [--seconds N]\n"
    "  --link     создать псевдотерминал и символьную ссылку ПУТЬ на него (например Ports/COM3)\n"
    "  --device   отвечать на настоящей последовательной линии\n"
    "  --kind     basic: блок на адресах 0..4; extended: один канал на мишень; dual: два канала\n"
    "  --pace     задерживать ответы на время их передачи при 57600 бод\n"
    "  --shots    until-ack: выстрел сообщается в каждом ответе до подтверждения (по умолчанию);\n"
    "             once: только в одном ответе\n"
    "  --script   строки \"ВРЕМЯ_МС МИШЕНЬ КАНАЛ X Y УРОВЕНЬ [shot]\" вместо стрелков\n"
    "  --faults   checksum=0.05,sender=0.02,silence=0.1,garbage=0.01,short=0.01,late=0.01\n"
    "  --log      записывать каждый принятый байт и каждый ответ с меткой времени в мс\n";

// Usage errors exit with 2; a failed start exits with 1.
int Usage(const std::string& message) {
    std::fprintf(stderr, "qorw-sim: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

// Options are read in one pass, so their order does not matter, and an option given twice keeps
// its last value.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SimConfig config;
    std::string link, device, script;
    double seconds = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and skips over it; returns false when the
        // option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v, error;
        // --version and --help end the program where they are met, before later arguments are
        // checked.
        if (a == "--version") {
            std::printf("qorw-sim %s\n", QORW_VERSION);
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--pace") {
            config.pace = true;
        } else if (a == "--link") {
            if (!value(link)) return Usage("--link без пути");
        } else if (a == "--device") {
            if (!value(device)) return Usage("--device без устройства");
        } else if (a == "--script") {
            if (!value(script)) return Usage("--script без файла");
        } else if (a == "--log") {
            if (!value(config.logPath)) return Usage("--log без файла");
        } else if (a == "--kind") {
            if (!value(v)) return Usage("--kind без значения");
            if (v == "basic") config.kind = UnitKind::basic;
            else if (v == "extended") config.kind = UnitKind::extendedOne;
            else if (v == "dual") config.kind = UnitKind::extendedTwo;
            else return Usage("неизвестный вид блока: " + v);
        } else if (a == "--shots") {
            if (!value(v)) return Usage("--shots без значения");
            if (v == "until-ack") config.shotReport = ShotReport::untilAcknowledged;
            else if (v == "once") config.shotReport = ShotReport::once;
            else return Usage("неизвестный способ сообщать о выстрелах: " + v);
        } else if (a == "--targets") {
            // An empty error means the value itself was missing; otherwise the parser's message is
            // shown.
            if (!value(v) || !ParseTargets(v, config.targets, &error)) return Usage(error.empty() ? "--targets без списка" : error);
        } else if (a == "--faults") {
            // An empty list is accepted and leaves every fault off.
            if (!value(v) || !ParseFaults(v, config.faults, &error)) return Usage(error.empty() ? "--faults без списка" : error);
        } else if (a == "--seconds") {
            if (!value(v)) return Usage("--seconds без числа");
            char* end = nullptr;
            seconds = std::strtod(v.c_str(), &end);
            // Trailing text after the number, or a value of 0 or less, is refused, so an empty
            // value fails too. Without --seconds the simulator runs until a signal.
            if (*end || seconds <= 0) return Usage("неверное число секунд: " + v);
        } else {
            return Usage("неизвестный параметр: " + a);
        }
    }
    // Exactly one of --link and --device must be given: both missing or both given is an error.
    if (link.empty() == device.empty()) return Usage("нужен ровно один из --link и --device");

    std::unique_ptr<ReadingSource> source;
    // A script replaces the synthetic shooters. The whole file is read into one string and parsed
    // before the simulator starts.
    if (!script.empty()) {
        std::ifstream in(script);
        if (!in) return Usage("не удается открыть сценарий " + script);
        auto s = std::make_unique<ScriptSource>();
        std::string error;
        if (!s->Parse(std::string(std::istreambuf_iterator<char>(in), {}), &error)) return Usage(script + ": " + error);
        source = std::move(s);
    } else {
        // The shooters are built for the same kind and targets as the unit.
        source = std::make_unique<SyntheticShooters>(config.kind, config.targets);
    }

    TrainerSim sim(config, std::move(source));
    std::string error;
    const bool started = link.empty() ? sim.StartOnDevice(device, &error) : sim.StartOnPty(link, &error);
    if (!started) {
        std::fprintf(stderr, "qorw-sim: %s\n", error.c_str());
        return 1;
    }
    // Prints the link and the slave it points at.
    if (!link.empty()) std::printf("qorw-sim: %s -> %s\n", link.c_str(), sim.SlavePath().c_str());
    else std::printf("qorw-sim: %s\n", device.c_str());
    // The flush makes the line visible at once even when stdout is a pipe.
    std::fflush(stdout);

    // Handlers are set only once the simulator runs; a signal before that ends the process the
    // default way.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Checks every 20 ms for a signal, or for seconds × 1000 ticks since start; seconds 0 means no
    // limit.
    const uint32_t start = qorw::SteadyTicks();
    while (!g_quit && (seconds <= 0 || qorw::SteadyTicks() - start < seconds * 1000)) qorw::SleepMs(20);
    // Stop closes the line, and may remove the link, before the reply count is printed.
    sim.Stop();
    std::printf("qorw-sim: %llu ответов\n", static_cast<unsigned long long>(sim.Replies()));
    return 0;
}
