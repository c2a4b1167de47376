// The main frame's commands after a series: review the shots, print a result, store it in the
// archive, and the shooter groups. They work on the selected shooter's target position.
#include <QDialog>

#include "archive/ArchiveDatabase.h"
#include "archive/ArchiveOutbox.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ShotTraceStore.h"
#include "config/FrameDialogs.h"
#include "config/GroupsDialog.h"
#include "config/MainFrame.h"
#include "config/Settings.h"
#include "engine/Exercise.h"
#include "platform/MessageSink.h"
#include "targets/QorPrintDialog.h"
#include "targets/ViewShootsDialog.h"

namespace qorw {

namespace {
// The position whose results the commands use, when the loaded exercise has a target there.
int SelectedTarget(const CExercise* exercise) {
    if (!exercise) return -1;
    const int index = g_selectedShooter;
    return index >= 0 && index < kTargetPositions && exercise->InUse(index) ? index : -1;
}

// Runs the record-and-print dialog; "Второй стрелок" is kept whatever the answer. True on OK.
bool AskForEntry(FrameDialogs& dialogs, CQorPrint& dialog, bool& secondShooter) {
    const int answer = dialogs.RunModal(dialog);
    secondShooter = dialog.SecondShooter();
    return answer == QDialog::Accepted;
}
}  // namespace

void CMainFrame::ReviewShots() {
    const int index = SelectedTarget(exercise_.get());
    if (index < 0 || !exercise_->TargetWindow(index)) return;
    const bool two = exercise_->description.FlagBothShooters != 0;
    CDialogViewShoots dialog(index, exercise_->TargetWindow(index), exercise_->StatisticWindow(index),
                             exercise_->Stored(0, index), two ? &exercise_->Stored(1, index) : nullptr, this);
    dialogs_->RunModal(dialog);
}

void CMainFrame::PrintTarget() {
    const int index = SelectedTarget(exercise_.get());
    if (index < 0) return;
    CQorPrint dialog(index, &exercise_->Stored(0, index), secondShooter_, this);
    if (!AskForEntry(*dialogs_, dialog, secondShooter_)) return;
    // The second shooter's result is printed when asked for, even if nobody shot it.
    ShooterResult& result = exercise_->Stored(secondShooter_ ? 1 : 0, index);
    dialog.PrintResult(exercise_->description, &result, g_settings.FlagDefaultPrinter != 0, true,
                       [this](QPrinter& printer) { return dialogs_->ChoosePrinter(this, printer); });
}

void CMainFrame::SaveToArchive() {
    const int index = SelectedTarget(exercise_.get());
    if (index < 0) return;
    CQorPrint dialog(index, &exercise_->Stored(0, index), secondShooter_, this);
    if (!AskForEntry(*dialogs_, dialog, secondShooter_)) return;
    const bool second = exercise_->description.FlagBothShooters && secondShooter_;
    ShooterResult& result = exercise_->Stored(second ? 1 : 0, index);
    // The entry stays with the result whatever happens below: a second try starts from it.
    dialog.CopyInto(result);
    // A series that never heard from this target (no unit, its port taken by another console)
    // leaves an empty form, not a result: stored, it would be a row of nothing, without a date.
    if (!exercise_->HasResult(second ? 1 : 0, index)) {
        ShowMessage("Результат не записан в архив: мишень " + std::to_string(index + 1) +
                        " не ответила за серию (нет связи с тренажером).",
                    kAppTitle, MsgIcon::Warning);
        return;
    }
    const StoreOutcome stored = StoreInArchive(result, exercise_->description, g_settings.ArchiveServer);
    if (stored.kind == StoreOutcome::Failed) {
        ShowMessage("Результат не записан в архив " + ArchiveName() + ":\n" + stored.error, kAppTitle, MsgIcon::Error);
        return;
    }
    if (stored.kind == StoreOutcome::Queued) {
        // The result is safe on this computer; the instructor must know that the others do not
        // see it yet.
        ShowMessage("Сервер архива недоступен. Результат сохранен на этом компьютере и будет отправлен на сервер, "
                    "когда тот ответит.\n" + stored.error,
                    kAppTitle, MsgIcon::Warning);
        SetPaneText(0, QStringLiteral("Результат ждет отправки на сервер архива"));
        return;
    }
    // The row is stored; only the traces beside it can be missing.
    const std::string traceFailure =
        stored.code > 0 ? StoreShotTraces(ArchivePath(), stored.code, second ? 2 : 1, result,
                                          exercise_->description.TargetTypes[index])
                        : std::string();
    if (!traceFailure.empty())
        ShowMessage("Трассы выстрелов не записаны в архив " + ArchivePath() + ":\n" + traceFailure, kAppTitle,
                    MsgIcon::Warning);
    SetPaneText(0, QStringLiteral("Результат записан в архив"));
}

void CMainFrame::OpenGroups() {
    CDialogGroups dialog(this);
    dialogs_->RunModal(dialog);
}

}  // namespace qorw
