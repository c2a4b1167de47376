// qorw-cli archive shots | trace: the aim traces of a stored result and their figures.
#include <cmath>
#include <cstdio>

#include "CliArchive.h"
#include "CliCommand.h"
#include "archive/CSQLiteDatabase.h"
#include "analysis/MetricTexts.h"
#include "archive/ShotTraceStore.h"

namespace qorw::cli {

namespace {

// "--shooter 1|2" into shooter (0 when not given); 0 or the usage error's status.
int TakeShooter(Args& args, int& shooter) {
    // Shooter is reset first, so a value left over in the caller never survives when the option is
    // absent.
    shooter = 0;
    const std::optional<std::string> text = TakeOption(args, "--shooter");
    if (!text) return 0;
    if (*text != "1" && *text != "2") return UsageError("стрелок 1 или 2: --shooter " + *text);
    // Only "1" or "2" get here, and subtracting '0' turns that single character into 1 or 2.
    shooter = (*text)[0] - '0';
    return 0;
}

// The stored traces of row codeText; 0 or the exit status with its message given.
int FetchTraces(const std::string& codeText, int& shooter, std::vector<StoredShotTrace>& traces, bool required) {
    const std::optional<long> code = ParseLong(codeText);
    if (!code || *code <= 0) return UsageError("неверный номер записи: " + codeText);
    std::string error;
    // The request as the user gave it, kept before the load receives shooter. The messages and the
    // optional-case test below use it.
    const int asked = shooter;
    const TraceLoad load =
        ArchiveKeepsTraces() ? LoadShotTraces(ArchivePath(), int64_t(*code), shooter, traces, &error) : TraceLoad::none;
    switch (load) {
        case TraceLoad::found: return 0;
        case TraceLoad::none:
            // None is a success only when traces are optional and no shooter was named. Naming a
            // shooter who has no traces fails even for the shots listing.
            if (!required && asked == 0) return 0;
            if (asked)
                std::fprintf(stderr, "qorw-cli: у записи %ld нет трасс стрелка %d\n", *code, asked);
            else
                std::fprintf(stderr, "qorw-cli: у записи %ld нет трасс выстрелов\n", *code);
            return 1;
        case TraceLoad::failed: break;
    }
    // Only the failed case reaches here, and error carries the loader's text.
    std::fprintf(stderr, "qorw-cli: ошибка чтения трасс архива %s: %s\n", ArchivePath().c_str(), error.c_str());
    return 1;
}

// A figure with a point for decimals; nothing for a figure that could not be had.
void Field(std::string& line, char separator, double v, const char* format = "%.3f") {
    line += separator;
    // The separator is written even for a NaN, so the columns stay aligned: a missing figure
    // becomes an empty field between two separators.
    if (std::isnan(v)) return;
    char buf[48];
    std::snprintf(buf, sizeof buf, format, v);
    line += buf;
}

// The order must match the Field calls in ShotLine. There are 14 names: the shot number, score, x,
// y, time, the seven figures of the loop, shiftClock and follow02s.
const char* const kColumns[] = {"shot",   "score",    "x",    "y",     "time_s", "length_1s",   "length_02s",
                                "in10_1s", "in_score_1s", "hold_s", "aim_s", "shift", "shift_clock", "follow_02s"};

// These are the headers for the tab-separated output, in the same order as kColumns.
const char* const kRussianColumns[] = {"выстр", "очки", "x", "y", "время_с", "длина_1с", "длина_0,2с", "в10_1с",
                                       "в_зоне_1с", "удерж_с", "прицел_с", "сдвиг", "сдвиг_ч", "сопр_0,2с"};

std::string ShotLine(int number, const ShotRecord* shot, const StoredShotTrace* stored, char sep) {
    std::string line = std::to_string(number);
    // A shot stored without a position still prints its score, but its x and y are left blank.
    const bool positioned = shot && shot->score != kScoreNoPosition;
    Field(line, sep, shot ? shot->score : kNoFigure, "%.0f");
    Field(line, sep, positioned ? shot->x : kNoFigure, "%.2f");
    Field(line, sep, positioned ? shot->y : kNoFigure, "%.2f");
    // A row with no stored trace uses default-constructed metrics.
    const ShotMetrics m = stored ? stored->metrics : ShotMetrics{};
    // A negative shotTimeMs means no time. Otherwise milliseconds become seconds, so 2350 prints
    // as 2.350.
    Field(line, sep, stored && stored->trace.shotTimeMs >= 0 ? double(stored->trace.shotTimeMs) / 1000 : kNoFigure);
    for (double v : {m.length1s, m.length02s, m.in10Share, m.inScoreShare, m.holdS, m.aimS, m.shift}) Field(line, sep, v);
    // A shiftClock of 0 prints as a blank field; other values print as whole numbers.
    Field(line, sep, m.shiftClock ? double(m.shiftClock) : kNoFigure, "%.0f");
    Field(line, sep, m.follow02s);
    return line + "\n";
}

int RunShots(Args args) {
    int shooter = 0;
    if (const int status = TakeShooter(args, shooter)) return status;
    const bool csv = TakeFlag(args, "--csv");
    if (args.size() != 1) return UsageError("ожидался номер записи: archive shots CODE [--shooter 1|2] [--csv]");
    ExerciseDescription exercise;
    ShooterResult result;
    int held = 0;
    // This fills exercise and result from the stored record, and held with the number of shots it
    // holds.
    if (const int status = FetchStoredResult(args[0], exercise, result, held)) return status;
    std::vector<StoredShotTrace> traces;
    // The traces are optional here (false), so a record without traces still lists its shots.
    if (const int status = FetchTraces(args[0], shooter, traces, false)) return status;

    const char sep = csv ? ',' : '\t';
    std::string out;
    for (const char* column : csv ? kColumns : kRussianColumns) out += (out.empty() ? "" : std::string(1, sep)) + column;
    out += '\n';
    // The table runs to the longer of the two lists. Ten stored shots and eight traces give ten
    // rows, and the last two have blank trace fields.
    const int count = std::max(held, int(traces.size()));
    for (int i = 0; i < count; ++i)
        out += ShotLine(i + 1, i < held ? &result.shotList[i] : nullptr, size_t(i) < traces.size() ? &traces[size_t(i)] : nullptr, sep);
    std::fwrite(out.data(), 1, out.size(), stdout);
    // In CSV mode only the table is written; the series summary below follows only in tab mode.
    if (csv) return 0;

    // The series' figures, from the shots as stored and their traces.
    std::vector<ShotTrace> plain;
    for (const StoredShotTrace& s : traces) plain.push_back(s.trace);
    // The rings come from the exercise's first target type.
    SeriesMetrics s = MeasureSeries(result.shotList, held, plain, FaceRingsOf(exercise.TargetTypes[0]));
    if (traces.empty()) std::printf("Трассы выстрелов не записаны.\n");
    std::string series;
    // The stored figures of each shot make the means, as the console stored them.
    if (!traces.empty()) {
        std::vector<ShotMetrics> each;
        for (const StoredShotTrace& t : traces) each.push_back(t.metrics);
        // When traces exist, the computed means are replaced by the mean of each shot's stored
        // metrics.
        s.mean = MeanOfShots(each);
    }
    // Each label and value pair becomes one "label: value" line.
    for (const auto& [label, value] : SeriesFigureLines(s)) series += label + ": " + value + "\n";
    std::fwrite(series.data(), 1, series.size(), stdout);
    return 0;
}

int RunTrace(Args args) {
    int shooter = 0;
    if (const int status = TakeShooter(args, shooter)) return status;
    // The flag is taken out so it is not counted as an argument; the output is CSV either way.
    TakeFlag(args, "--csv");  // the samples are always written as CSV
    if (args.size() != 2) return UsageError("ожидались номер записи и выстрела: archive trace CODE SHOT [--shooter 1|2] --csv");
    const std::optional<long> shot = ParseLong(args[1]);
    if (!shot || *shot < 1) return UsageError("неверный номер выстрела: " + args[1]);
    std::vector<StoredShotTrace> traces;
    if (const int status = FetchTraces(args[0], shooter, traces, true)) return status;
    // Shot numbers are 1-based: shot 2 reads traces[1], and shot 3 with two traces is refused.
    if (size_t(*shot) > traces.size()) {
        std::fprintf(stderr, "qorw-cli: выстрела %ld в записи нет (выстрелов с трассой: %zu)\n", *shot, traces.size());
        return 1;
    }
    std::string out = "t_ms,x,y\n";
    char buf[64];
    for (const AimSample& p : traces[size_t(*shot - 1)].trace.points) {
        if (p.HasPosition())
            std::snprintf(buf, sizeof buf, "%d,%.2f,%.2f\n", p.tMs, double(p.x), double(p.y));
        else
            std::snprintf(buf, sizeof buf, "%d,,\n", p.tMs);  // the aim was not seen
        out += buf;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Each registrar pairs a command name with its usage line and its handler.
const CliRegistrar shots({"archive shots",
                          "archive shots CODE [--shooter 1|2] [--csv]   выстрелы записи с показателями удержания", RunShots});
const CliRegistrar trace({"archive trace", "archive trace CODE SHOT [--shooter 1|2] --csv   трасса прицеливания выстрела",
                          RunTrace});

}  // namespace

}  // namespace qorw::cli
