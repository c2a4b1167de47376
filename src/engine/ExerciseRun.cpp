// Run control: the series, its watch loop, the repeat countdown and the collection of results.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "active/SmartTarget.h"
#include "config/ProgramFolder.h"
#include "engine/Exercise.h"
#include "engine/ExerciseHost.h"
#include "engine/ShooterThread.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "platform/KeyState.h"
#include "platform/Sound.h"
#include "platform/Ticks.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/RepeatExecWindow.h"
#include "targets/TargetWnd.h"

namespace qorw {

namespace {

constexpr int kKeyPolls = 10000;
constexpr uint32_t kRunPaneRefreshMs = 100;

bool EscapePressed() { return keys::TakePressed(Key::Escape) || keys::IsDown(Key::Escape); }

}  // namespace

void CExercise::RequestStop() {
    keys::SetDown(Key::Escape, true);
    keys::SetDown(Key::Escape, false);
}

std::string CExercise::SoundPath(const std::string& name) const { return ProgramPath("Sounds/" + name); }

void CExercise::WaitKeysReleased() {
    // Escape is the one key a series watches: held from before, it would stop the series at
    // once. Any other held key (Space or Return that opened the run, or one whose release never
    // reached the console) means nothing to the series and must not hold up its start.
    for (int n = 0; n < kKeyPolls && keys::IsDown(Key::Escape); ++n) {
        host_.Pump();
        SleepMs(1);
    }
}

void CExercise::Start(const RunOptions& options) {
    if (running_) return;
    running_ = true;
    host_.SetRunning(true);
    WaitKeysReleased();
    // A press from before the run (or the one that was waited out) is no stop request for it.
    keys::TakePressed(Key::Escape);

    EnableTargetsForExercise(description.TargetTypes, int(g_targetTypes.size()));
    g_linkMode = ChooseLinkMode(description.FlagBothShooters == 1);
    if (!g_readerStarted) StartReader();
    if (description.FlagSmartTarget) AllLightsOffOnce();

    bool stopRequested = false;
    while (RunSeries(options, stopRequested)) {
    }

    if (description.FlagSmartTarget && programme_) {
        programme_->KillRunTimers();
        AllLightsOffOnce();
    }
    PlayEndSound();
    host_.SetRunning(false);
    StopReader();
    WaitKeysReleased();
    running_ = false;
}

bool CExercise::RunSeries(const RunOptions& options, bool& stopRequested) {
    commonStart_.Reset();
    const ReaderFigures before = ReaderStatistics();
    LaunchThreads();
    {
        std::lock_guard lock(g_queueLock);
        for (int t = 0; t < kTargetCount; ++t) g_queueCount[t] = 0;
    }
    if (programme_) programme_->Start();
    runPanes_.shown = false;  // the first pass sets every pane
    QTimer panes;
    QObject::connect(&panes, &QTimer::timeout, [this] { runPanes_.due = true; });
    panes.start(int(kRunPaneRefreshMs));
    const uint32_t seriesClock = Ticks();
    // The programme of active targets steps on the millisecond, so while one runs the loop looks
    // every millisecond (each pass dispatches the waiting events). Otherwise it sleeps in the
    // event loop until there is something to look at: input (Escape, "Стоп"), a thread that
    // recorded a shot or ended, the panes' timer, a repaint.
    const bool everyMs = description.FlagSmartTarget != 0;
    while (WatchPass(seriesClock, stopRequested, everyMs)) {
        if (everyMs)
            SleepMs(1);
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    panes.stop();
    if (programme_) programme_->KillRunTimers();
    const ReaderFigures after = ReaderStatistics();
    for (int i = 0; i < kTargetPositions; ++i) reached_[i] = InUse(i) && after.samplesOf[i] > before.samplesOf[i];

    // A lost line ends the run: the next series waits for the unit to come back.
    if (stopRequested || g_linkLost || description.FlagRepeat != 1 || options.singleSeries) return false;
    return CountDown();
}

void CExercise::LaunchThreads() {
    for (int i = 0; i < kTargetPositions; ++i) {
        if (!InUse(i)) continue;
        for (int s = 0; s < 2; ++s) stored_[s][i].targetIndex = i;
        CollectThread(i);
        if (g_linkState[i] <= 0) continue;
        auto thread = std::make_unique<CShooterThread>();
        if (description.FlagSmartTarget && runner_[i] && programme_) runner_[i]->SelectFor(i, *programme_);
        thread->SetUp(targetWnd_[i], statisticWnd_[i], runner_[i].get(), description, i);
        threads_[i] = std::move(thread);
    }
    Sound().Play(SoundPath(description.SoundStart), PlayMode::Sync);

    // A shot or the end of a thread wakes the watch loop from its wait in the event loop.
    QAbstractEventDispatcher* gui = QAbstractEventDispatcher::instance();
    for (auto& thread : threads_) {
        if (!thread) continue;
        thread->SetWatcher([gui] {
            if (gui) gui->wakeUp();
        });
        thread->Launch(commonStart_);
    }
    for (auto& thread : threads_) {
        if (!thread) continue;
        thread->StartEvent().Set();
        SleepMs(1);
    }
    commonStart_.Set();
    SleepMs(1);
    const uint32_t begin = SteadyTicks();
    for (auto& thread : threads_) {
        if (!thread) continue;
        const uint32_t spent = SteadyTicks() - begin;
        thread->StartedEvent().Wait(spent < 100 ? 100 - spent : 0);
    }
}

bool CExercise::WatchPass(uint32_t seriesClock, bool& stopRequested, bool pump) {
    if (programme_) programme_->Poll(Ticks() - seriesClock);

    bool goOn = false;
    int total[2] = {0, 0};
    for (int i = 0; i < kTargetPositions; ++i) {
        if (!threads_[i]) continue;
        if (InUse(i) && !threads_[i]->Finished()) goOn = true;
        total[0] += threads_[i]->Shots(0);
        if (description.FlagBothShooters) total[1] += threads_[i]->Shots(1);
    }
    if (description.FlagChangeTargets && total[0] >= description.NumShoots &&
        (!description.FlagBothShooters || total[1] >= description.NumShoots))
        goOn = false;

    if (pump) host_.Pump();
    if (EscapePressed()) stopRequested = true;
    // Without its line the series has nothing more to record: it ends with the shots it has.
    if (stopRequested || g_linkLost) goOn = false;
    if (!goOn) StopAllThreads();
    ShowRunPanes(!goOn);
    return goOn;
}

void CExercise::StopAllThreads() {
    for (auto& thread : threads_)
        if (thread) thread->StopEvent().Set();
    for (int i = 0; i < kTargetPositions; ++i) CollectThread(i);
}

void CExercise::CollectThread(int index) {
    std::unique_ptr<CShooterThread>& thread = threads_[index];
    if (!thread) return;
    thread->Stop([this] { host_.Pump(); });
    for (int s = 0; s < 2; ++s) stored_[s][index] = thread->Result(s);
    thread.reset();
}

void CExercise::ShowRunPanes(bool last) {
    // The panes are looked at ten times a second (the panes' timer), as status bars count: the
    // queue counts change on almost every pass, and a figure that changes faster cannot be read.
    // A pane is set (and repainted) only when what it shows has changed. The last pass shows the
    // end.
    if (runPanes_.shown && !last && !runPanes_.due) return;
    RunPanes now;
    for (int i = 0; i < kTargetPositions; ++i) {
        now.traceCounts[i] = targetWnd_[i] ? 2 * (targetWnd_[i]->TraceLength(0) + 1) : -3;
        now.states[i] = g_linkState[i];
        now.queued[i] = QueuedSamples(i);
    }
    now.shots = g_shotCounter.load();
    RunPanes& shown = runPanes_;
    if (!shown.shown || now.traceCounts != shown.traceCounts) {
        QString counts;
        for (int count : now.traceCounts) counts += QString::asprintf("%4d ", count);
        host_.SetPaneText(5, counts);
    }
    if (!shown.shown || now.states != shown.states || now.queued != shown.queued)
        host_.SetPaneText(4, LinkStatesPaneText(now.states, now.queued));
    if (!shown.shown || now.shots != shown.shots) host_.SetPaneText(2, QString::asprintf("%i", now.shots));
    now.shown = true;
    shown = now;  // and not due until the timer says so again
}

bool CExercise::CountDown() {
    QWidget* workspace = host_.Workspace();
    auto countdown = std::make_unique<CRepeatExecWindow>(workspace);
    if (description.FlagSmartTarget) AllLightsOffOnce();
    PlayEndSound();
    countdown->show();
    countdown->raise();

    const int seconds = std::min(description.RepeatTime, 1000);
    const uint32_t begin = Ticks();
    bool repeat = true;
    for (;;) {
        const int passed = int((Ticks() - begin) / 1000);
        if (passed >= seconds) break;
        countdown->SetSeconds(seconds - passed);
        for (int i = 0; i < kTargetPositions; ++i) {
            if (!InUse(i)) continue;
            if (targetWnd_[i]) targetWnd_[i]->Invalidate();
            if (statisticWnd_[i]) statisticWnd_[i]->RequestRepaint();
        }
        host_.Pump();
        if (EscapePressed()) {
            repeat = false;
            break;
        }
        SleepMs(1);
    }
    for (int n = 0; n < kKeyPolls && keys::IsDown(Key::Escape); ++n) {
        host_.Pump();
        SleepMs(1);
    }
    return repeat;
}

// The last shot's sound usually still plays when a series ends: the end sound follows it, uncut,
// while the run goes on (the player does the waiting, not this thread).
void CExercise::PlayEndSound() { Sound().Play(SoundPath(description.SoundEnd), PlayMode::AsyncAfterCurrent); }

}  // namespace qorw
