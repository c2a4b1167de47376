// qorw-cli archive list | export | show: the results archive Qorw.db of the program folder.
#include <cstdio>

#include "CliArchive.h"
#include "CliCommand.h"
#include "archive/ArchiveExport.h"
#include "archive/ArchiveList.h"
#include "archive/ArchivedResult.h"
#include "archive/RowCodec.h"

namespace qorw::cli {

namespace {

// Exit status 1. The message names the archive and gives the database's own error text.
int OpenFailed(const ArchiveDatabase::Err& e) {
    std::fprintf(stderr, "qorw-cli: не удается открыть архив %s: %s\n", ArchiveName().c_str(), e.what());
    return 1;
}

int ReadFailed(const std::string& error) {
    std::fprintf(stderr, "qorw-cli: ошибка чтения архива %s: %s\n", ArchiveName().c_str(), error.c_str());
    return 1;
}

// Lines of tab-separated cells, gathered and written in large pieces: a listing prints two
// thousand of them.
class CellPrinter {
public:
    // Rows still buffered are written when the printer leaves scope. This also happens during
    // unwinding from an archive exception, before that error is reported.
    ~CellPrinter() { Flush(); }
    void Print(const ArchiveCells& cells) {
        for (int c = 0; c < kArchiveColumns; ++c) {
            if (c) out_ += '\t';
            const std::string& cell = cells[size_t(c)];
            // The scan starts at this cell's first character, so the tab separator added just
            // above is kept.
            const size_t from = out_.size();
            out_ += cell;
            // Tabs and line ends inside a text would break the line into false fields.
            for (size_t i = from; i < out_.size(); ++i)
                if (out_[i] == '\t' || out_[i] == '\n' || out_[i] == '\r') out_[i] = ' ';
        }
        out_ += '\n';
        // The buffer is written once it reaches kChunk (65536 bytes), so a full listing takes a
        // few writes instead of one per row.
        if (out_.size() >= kChunk) Flush();
    }
    void Flush() {
        std::fwrite(out_.data(), 1, out_.size(), stdout);
        out_.clear();
    }

private:
    static constexpr size_t kChunk = 1 << 16;
    std::string out_;
};

int RunList(Args args) {
    ArchiveSearch search;
    const std::pair<const char*, std::string*> fields[] = {{"--name", &search.name},
                                                           {"--group", &search.group},
                                                           {"--mark", &search.mark},
                                                           {"--comment", &search.comment},
                                                           {"--date", &search.date}};
    // Each flag is taken once. A repeated flag stays in args and is refused below as a surplus
    // word, and fields not given keep their default.
    for (const auto& [flag, field] : fields)
        if (std::optional<std::string> v = TakeOption(args, flag)) *field = *v;
    // Only the first leftover word is named.
    if (!args.empty()) return UsageError("лишние параметры: " + args[0]);
    try {
        const std::unique_ptr<ArchiveDatabase> archive = OpenArchive();
        ArchiveDatabase& db = *archive;
        db.SetFilter(BuildSearchFilter(search));
        CellPrinter printer;
        printer.Print(ArchiveHeaders());
        std::string error;
        // The rows read before a damaged part are printed; the failure is never a short list.
        if (!ListArchive(db, kArchiveListLimit, [&printer](const ArchiveCells& cells) { printer.Print(cells); }, &error)) {
            // Buffered rows reach stdout before the error goes to stderr.
            printer.Flush();
            return ReadFailed(error);
        }
    } catch (const ArchiveDatabase::Err& e) {
        return OpenFailed(e);
    }
    return 0;
}

int RunExport(Args args) {
    if (args.size() > 1) return UsageError("лишние параметры: " + args[1]);
    // With no word given, the file goes to ExportPath().
    const std::string path = args.empty() ? ExportPath() : args[0];
    try {
        const std::unique_ptr<ArchiveDatabase> db = OpenArchive();
        const ExportOutcome out = ExportArchive(*db, path);
        // A read failure of the archive is told apart from a write failure of the file, and the
        // message notes that the file was left as it was.
        if (out.archiveFailed) return ReadFailed(out.error + " (файл " + path + " не изменен)");
        if (!out.ok) {
            std::fprintf(stderr, "qorw-cli: не удается записать файл %s: %s\n", path.c_str(), out.error.c_str());
            return 1;
        }
        // On success the only output is the number of rows exported.
        std::printf("%d\n", out.rows);
    } catch (const ArchiveDatabase::Err& e) {
        return OpenFailed(e);
    }
    return 0;
}

int RunShow(Args args) {
    if (args.size() != 1) return UsageError("ожидался номер записи: archive show CODE");
    ExerciseDescription exercise;
    ShooterResult result;
    int stored = 0;
    // A nonzero status has already been reported by FetchStoredResult.
    if (const int status = FetchStoredResult(args[0], exercise, result, stored)) return status;
    std::printf("Фамилия И.О.: %s\n", result.shooterName.c_str());
    std::printf("Группа: %s\n", result.groupName.c_str());
    std::printf("Дата/время: %s\n", result.startText.c_str());
    std::printf("Оценка: %d\n", result.grade);
    std::printf("Комментарий: %s\n", result.comment.c_str());
    std::printf("Упражнение: мишень %d, выстрелов %d, время %d с\n", exercise.TargetTypes[0], exercise.NumShoots,
                exercise.Time);
    std::printf("Результат: выстрелов %d, время %.1lf с, первый выстрел %.1lf с, сумма %.1lf\n", result.shots,
                result.elapsed, result.firstShotTime, result.totalScore);
    // Only the shots the row keeps are listed, which may be fewer than result.shots.
    for (int i = 0; i < stored; ++i) {
        const ShotRecord& s = result.shotList[i];
        std::printf("%d\t%.2lf\t%.2lf\t%.1lf\n", i + 1, s.x, s.y, s.score);
    }
    return 0;
}

const CliRegistrar list({"archive list",
                         "archive list [--name S] [--group S] [--mark S] [--comment S] [--date S]   записи архива Qorw.db",
                         RunList});
const CliRegistrar exportCommand({"archive export", "archive export [ФАЙЛ]           архив в электронную таблицу (Qor.xls)",
                                  RunExport});
const CliRegistrar show({"archive show", "archive show CODE                одна запись архива с выстрелами", RunShow});

}  // namespace

// Shared with "archive print". The outputs are assigned only after a row is found, so on any
// failure they stay as the caller passed them.
int FetchStoredResult(const std::string& codeText, ExerciseDescription& exercise, ShooterResult& result,
                      int& shotsHeld) {
    const std::optional<long> code = ParseLong(codeText);
    // "0", "-3" and "12x" are refused with status 2 before the archive is opened.
    if (!code || *code <= 0) return UsageError("неверный номер записи: " + codeText);
    try {
        const std::unique_ptr<ArchiveDatabase> db = OpenArchive();
        std::string error;
        std::optional<ArchivedResult> stored = LoadArchivedResult(*db, int64_t(*code), &error);
        // LoadArchivedResult returns nothing both for a missing row and for a failed read. Only a
        // failed read fills error, so that case is checked first.
        if (!stored && !error.empty()) return ReadFailed(error);
        if (!stored) {
            std::fprintf(stderr, "qorw-cli: записи %ld в архиве нет\n", *code);
            return 1;
        }
        exercise = stored->exercise;
        result = stored->result;
        shotsHeld = stored->storedShots;
    } catch (const ArchiveDatabase::Err& e) {
        return OpenFailed(e);
    }
    return 0;
}

}  // namespace qorw::cli
