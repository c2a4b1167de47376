// qorw-cli zero: one zeroing series from a terminal, for technicians and scripts, on the zeroing
// dialog's own core: the same accepted level window, the same tripled smoothing, the same
// result and the same file lines.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>

#include "CliCommand.h"
#include "CliLink.h"
#include "config/ProgramFolder.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "zeroing/ZeroingSeries.h"

namespace qorw::cli {

namespace {

// The Ctrl+C handler sets this. It ends the series loop, and afterwards it decides that the series
// is cancelled.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// Messages go to stderr, one per line.
void Error(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// Enter ends the series. The end of the input (a script's /dev/null, a closed pipe) is Enter
// too when nothing else would end it; with a shot count or a time it only stops being watched.
class EnterKey {
public:
    // RunZero passes true only when neither a shot count nor a time limit would end the series.
    explicit EnterKey(bool endOfInputIsEnter) : endOfInputIsEnter_(endOfInputIsEnter) {}
    bool Pressed() {
        // Once the input has ended, stdin is not read again and Pressed stays false.
        if (!open_) return false;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        // A zero timeout keeps the series loop from blocking while no key has been pressed.
        if (::poll(&p, 1, 0) <= 0) return false;
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // A read interrupted by a signal does not close the input; it is tried again on the next
        // pass.
        if (n < 0 && errno == EINTR) return false;
        // A read of 0 (end of input) or another error closes the input for good.
        if (n <= 0) {
            open_ = false;
            return endOfInputIsEnter_;
        }
        // Any newline in the bytes read counts as Enter; every other character is dropped.
        for (ssize_t i = 0; i < n; ++i)
            if (buf[i] == '\n') return true;
        return false;
    }

private:
    bool open_ = true;
    bool endOfInputIsEnter_;
};

struct ZeroOptions {
    // The index is 0-based here; on the command line targets are 1..kZeroingTargets, which the
    // message gives as 1..5.
    int target = 0;   // 0..4
    int channel = 0;  // 0 or 1
    ZeroDirection direction = ZeroDirection::Centre;
    int shots = 0;  // 0: no limit
    double seconds = 0;
    std::string save;  // the file's name without ".pr", or empty
};

int ParseOptions(Args& args, ZeroOptions& o) {
    // The link options and --seconds are taken first, then the named options; any word left over
    // is an error.
    if (int status = LoadLinkSettings(args)) return status;
    if (int status = TakeSecondsOption(args, o.seconds)) return status;
    const auto target = TakeOption(args, "--target");
    const auto direction = TakeOption(args, "--direction");
    const auto channel = TakeOption(args, "--channel");
    const auto shots = TakeOption(args, "--shots");
    const auto save = TakeOption(args, "--save");
    if (!args.empty()) return UsageError("лишние параметры: " + args[0]);
    if (!target || !direction) return UsageError("ожидалось: zero --target N --direction centre|left|right|top|bottom");
    const auto n = ParseLong(*target);
    // "--target 3" becomes index 2.
    if (!n || *n < 1 || *n > kZeroingTargets) return UsageError("неверный номер мишени: " + *target + " (1..5)");
    o.target = int(*n) - 1;
    static const std::map<std::string, ZeroDirection> kDirections = {{"centre", ZeroDirection::Centre},
                                                                       {"left", ZeroDirection::Left},
                                                                       {"right", ZeroDirection::Right},
                                                                       {"top", ZeroDirection::Top},
                                                                       {"bottom", ZeroDirection::Bottom}};
    const auto d = kDirections.find(*direction);
    if (d == kDirections.end())
        return UsageError("неизвестное направление: " + *direction + " (centre|left|right|top|bottom)");
    o.direction = d->second;
    if (channel && *channel != "1" && *channel != "2") return UsageError("неверный канал: " + *channel + " (1|2)");
    // Channel "2" becomes index 1; "1" or no option becomes 0.
    o.channel = channel && *channel == "2" ? 1 : 0;
    if (shots) {
        const auto k = ParseLong(*shots);
        // The shot count must be 1 to 1000000.
        if (!k || *k < 1 || *k > 1000000) return UsageError("неверное число выстрелов: " + *shots);
        o.shots = int(*k);
    }
    if (save) {
        o.save = *save;
        // "range.pr" becomes "range". A name that is just ".pr" is three characters long, so it is
        // kept as it is.
        if (o.save.size() > 3 && o.save.compare(o.save.size() - 3, 3, ".pr") == 0) o.save.resize(o.save.size() - 3);
        // ZeroingFilePath returns empty for a name it will not accept; the message asks for a name
        // without a folder.
        if (ZeroingFilePath(o.save).empty())
            return UsageError("недопустимое имя файла пристрелки: " + *save + " (имя без папки)");
    }
    return 0;
}

// Defaults, then NAME.pr when it is there, else Qorw.pr: the coefficients the file would give.
void LoadCoefficients(const std::string& save) {
    // Every target and channel is reset first, so a record the file lacks holds its default
    // values.
    for (auto& target : g_zeroingTable)
        for (ZeroingCoeffs& c : target) ResetZeroingRecord(c);
    std::string path = save.empty() ? std::string() : ZeroingFilePath(save);
    std::error_code error;
    // Without a name, or when the named file is absent, the default file is read. The error_code
    // overload keeps exists from throwing.
    if (path.empty() || !std::filesystem::exists(path, error)) path = ProgramPath(kDefaultZeroingFile);
    LoadZeroingFileAllTargets(path);
    zeroingReady = true;
}

int RunZero(Args args) {
    ZeroOptions o;
    if (int status = ParseOptions(args, o)) return status;
    // The coefficients are loaded before the link is touched, so the table holds the file's values
    // when the result is applied and saved.
    LoadCoefficients(o.save);
    if (Detect() != 0) return 1;
    const int state = g_linkState[o.target];
    if (state < kLinkBasic) {
        Error("Мишень " + std::to_string(o.target + 1) + " не отвечает.");
        return 1;
    }
    // Channel 2 exists only on a target whose state is kLinkExtendedTwo.
    if (o.channel == 1 && state != kLinkExtendedTwo) {
        Error("Канал 2 есть только у двухканальной мишени (статус D).");
        return 1;
    }

    ZeroingSession session;
    session.SelectChannel(o.channel);
    Say("Пристрелка мишени N" + std::to_string(o.target + 1) + ", канал " + std::to_string(o.channel + 1) +
        ": произведите выстрелы " + DirectionText(o.direction) + ". Enter — закончить серию, Ctrl+C — отменить.");
    std::signal(SIGINT, OnInterrupt);
    EnterKey enter(o.shots == 0 && o.seconds <= 0);
    ZeroingSeries series(o.target, o.channel);
    series.Begin();
    const uint32_t start = SteadyTicks();
    for (;;) {
        ZeroingSeries::Sample s;
        // All waiting samples are taken each pass, and only shots are printed. Sums().n already
        // counts the shot being printed.
        while (series.Next(false, s)) {
            if (!s.shot) continue;
            std::printf("выстрел %d: x=%.4f y=%.4f level=%d\n", series.Sums().n, s.rawX, s.rawY, s.level);
            std::fflush(stdout);
        }
        // Ctrl+C, a lost link and Enter are checked after every drain, so no shot that has already
        // arrived is missed.
        if (g_interrupted || g_linkLost || enter.Pressed()) break;
        if (o.shots > 0 && series.Sums().n >= o.shots) break;
        // The time limit is measured from just after Begin, in steady milliseconds.
        if (o.seconds > 0 && SteadyTicks() - start >= o.seconds * 1000) break;
        SleepMs(1);
    }
    // End runs on every way out of the loop, before any outcome is judged.
    series.End();

    // After a cancel, nothing is accepted or saved, so the table and the file stay as they were.
    if (g_interrupted) {
        Error("Серия отменена: коэффициенты не изменены.");
        return 1;
    }
    // Part of a series is not the series the technician shot: nothing is computed from it.
    if (g_linkLost) {
        Error(kSeriesLostText);
        return 1;
    }
    // A series without shots has nothing to average, so the table is left as it was.
    if (series.Sums().n == 0) {
        Error("Ни одного выстрела: коэффициенты не изменены.");
        return 1;
    }
    // Accept applies the series to the table for this target. An EdgeError result stops the
    // command before anything is printed or saved.
    if (session.Accept(o.target, o.direction, series.Sums()) == SeriesOutcome::EdgeError) {
        Error(kEdgeErrorText);
        return 1;
    }
    // The coefficients printed are those of the chosen target and channel after Accept.
    Say(CoefficientText(g_zeroingTable[o.target][o.channel]));
    // Without --save the result is only printed and no file is written.
    if (o.save.empty()) return 0;
    const std::string path = ZeroingFilePath(o.save);
    if (!session.Save(path)) {
        Error(SaveFailedText(path));
        return 1;
    }
    Say("Записано в " + o.save + ".pr");
    return 0;
}

const CliRegistrar zero({"zero",
                         "zero --target N --direction centre|left|right|top|bottom [--channel 1|2] [--shots K] "
                         "[--seconds S] [--save ИМЯ] [--port N]   серия пристрелки",
                         RunZero});

}  // namespace

}  // namespace qorw::cli
