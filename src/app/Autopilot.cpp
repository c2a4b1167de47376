#include "app/Autopilot.h"

#include <QTimer>
#include <algorithm>
#include <limits>

#include "archive/ArchiveOutbox.h"
#include "archive/ShotTraceStore.h"
#include "config/MainFrame.h"
#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "engine/Exercise.h"
#include "link/LinkState.h"

namespace qorw {

namespace {

// False when any result could not be stored: the series is then lost for the archive, and the
// caller must hear of it.
bool StoreResults(const CExercise& exercise, std::FILE* out) {
    bool all = true;
    for (int i = 0; i < kTargetPositions; ++i) {
        if (!exercise.InUse(i)) continue;
        for (int s = 0; s < (exercise.description.FlagBothShooters ? 2 : 1); ++s) {
            // A target that never answered in the series has no result, only an empty form.
            if (!exercise.HasResult(s, i)) {
                std::fprintf(stderr, "Мишень %d: тренажер не ответил за серию, результат не сохранен.\n", i + 1);
                continue;
            }
            ShooterResult result = exercise.Stored(s, i);
            char name[32];
            std::snprintf(name, sizeof name, "Стрелок %d", i + 1);
            result.shooterName = name;
            result.groupName.clear();
            result.comment.clear();
            result.grade = 0;
            const StoreOutcome stored = StoreInArchive(result, exercise.description, g_settings.ArchiveServer);
            if (stored.kind == StoreOutcome::Failed) {
                std::fprintf(stderr, "Архив: результат мишени %d не сохранен: %s\n", i + 1, stored.error.c_str());
                all = false;
                continue;
            }
            if (stored.kind == StoreOutcome::Queued)
                std::fprintf(stderr, "Архив: сервер недоступен, результат мишени %d ждет отправки: %s\n", i + 1,
                             stored.error.c_str());
            if (stored.code > 0) {
                const std::string traces = StoreShotTraces(ArchivePath(), stored.code, s + 1, result,
                                                           exercise.description.TargetTypes[i]);
                if (!traces.empty()) {
                    std::fprintf(stderr, "Архив: трассы мишени %d не сохранены: %s\n", i + 1, traces.c_str());
                    all = false;
                }
            }
            std::fprintf(out, "Мишень %d: %d выстр., сумма %.1f\n", i + 1, result.shots, result.totalScore);
        }
    }
    return all;
}

}  // namespace

int AutopilotWatchdogMs(int32_t timeLimitS) {
    const int64_t ms = timeLimitS > 0 ? (int64_t(timeLimitS) + 1) * 1000 : int64_t(kAutopilotLimitS) * 1000;
    return int(std::min<int64_t>(ms, std::numeric_limits<int>::max()));
}

int RunAutopilot(CMainFrame& frame, std::FILE* out) {
    CExercise* exercise = frame.Exercise();
    // The series heard from a target in use. Only a target with a live link is polled, so this
    // also says that one was detected.
    bool reached = false;
    bool stored = true;
    if (exercise && exercise->TargetsInUse() > 0) {
        // The threads end by themselves at the time limit; the watchdog only catches a series
        // that does not.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { CExercise::RequestStop(); });
        watchdog.start(AutopilotWatchdogMs(exercise->description.Time));
        exercise->Start(RunOptions{.singleSeries = true});
        stored = StoreResults(*exercise, out);
        for (int i = 0; i < kTargetPositions; ++i) reached = reached || exercise->ReachedUnit(i);
        // The shots taken before the device went away are stored all the same.
        if (g_linkLost)
            std::fprintf(stderr, reached ? "Связь с тренажером потеряна во время серии.\n"
                                         : "Связь с тренажером потеряна до начала серии.\n");
    } else {
        std::fprintf(stderr, "Нет загруженного упражнения с мишенями.\n");
    }
    const QString picture = QString::fromStdString(ProgramPath("autopilot.png"));
    if (!frame.grab().save(picture)) std::fprintf(stderr, "Не удалось сохранить %s\n", picture.toUtf8().constData());
    std::fflush(out);
    if (!reached || g_linkLost) return kAutopilotNoLink;
    return stored ? 0 : kAutopilotNotStored;
}

}  // namespace qorw
