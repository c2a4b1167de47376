#include "app/Autopilot.h"

#include <QTimer>

#include "archive/CSQLiteDatabase.h"
#include "config/MainFrame.h"
#include "config/ProgramFolder.h"
#include "engine/Exercise.h"
#include "link/LinkState.h"

namespace qorw {

namespace {

void StoreResults(const CExercise& exercise, std::FILE* out) {
    try {
        CSQLiteDatabase archive(ArchivePath());
        for (int i = 0; i < kTargetPositions; ++i) {
            if (!exercise.InUse(i)) continue;
            for (int s = 0; s < (exercise.description.FlagBothShooters ? 2 : 1); ++s) {
                ShooterResult result = exercise.Stored(s, i);
                char name[32];
                std::snprintf(name, sizeof name, "Стрелок %d", i + 1);
                result.shooterName = name;
                result.groupName.clear();
                result.comment.clear();
                result.grade = 0;
                if (archive.Insert(result, exercise.description) != 0) {
                    std::fprintf(stderr, "Архив: %s\n", archive.LastError().c_str());
                    continue;
                }
                std::fprintf(out, "Мишень %d: %d выстр., сумма %.1f\n", i + 1, result.shots, result.totalScore);
            }
        }
    } catch (const CSQLiteDatabase::Err& e) {
        std::fprintf(stderr, "Архив: %s\n", e.what());
    }
}

}  // namespace

int RunAutopilot(CMainFrame& frame, std::FILE* out) {
    CExercise* exercise = frame.Exercise();
    bool live = false;
    if (exercise && exercise->TargetsInUse() > 0) {
        for (int i = 0; i < kTargetPositions; ++i) live = live || (exercise->InUse(i) && g_linkState[i] > 0);
        // The threads end by themselves at the time limit; the watchdog only catches a series
        // that does not.
        const int limitS = exercise->description.Time > 0 ? exercise->description.Time + 1 : kAutopilotLimitS;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { CExercise::RequestStop(); });
        watchdog.start(limitS * 1000);
        exercise->Start(RunOptions{.singleSeries = true});
        StoreResults(*exercise, out);
    } else {
        std::fprintf(stderr, "Нет загруженного упражнения с мишенями.\n");
    }
    const QString picture = QString::fromStdString(ProgramPath("autopilot.png"));
    if (!frame.grab().save(picture)) std::fprintf(stderr, "Не удалось сохранить %s\n", picture.toUtf8().constData());
    std::fflush(out);
    return live ? 0 : 1;
}

}  // namespace qorw
