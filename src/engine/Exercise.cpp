/*
 * Reads and saves the exercise file, and builds and tears down the windows and runners of each
 * target position in use. Prepare releases every position, lays out those in use, and creates a
 * target window, a statistics window and a runner for each. A position's stored placement
 * overrides the computed one. Prepare then selects the first target window and makes the programme
 * runner. ReleaseTarget collects a position's thread before it drops that position's runner and
 * windows. Close releases everything, stops the reader and writes the total-shots file, reporting
 * a failure in pane 0.
 */
#include "engine/Exercise.h"

#include <QWidget>

#include "active/SmartTarget.h"
#include "config/ExerciseFile.h"
#include "config/FileErrors.h"
#include "config/ProgramFolder.h"
#include "config/TotalShots.h"
#include "engine/ExerciseHost.h"
#include "engine/ExerciseLayout.h"
#include "engine/LevelScale.h"
#include "engine/ShooterThread.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/TargetType.h"
#include "targets/TargetWnd.h"
#include "ui/QtTimerHost.h"

namespace qorw {

std::atomic<int> g_selectedShooter{0};

namespace {

// The runner gets a factory that wraps each handler it supplies in a QtTimerHost.
std::unique_ptr<CSmartTarget> MakeRunner(int target, int timerBase, TargetSwitches& switches) {
    return std::make_unique<CSmartTarget>(target, timerBase, switches, [](TimerHost::Handler handler) {
        return std::unique_ptr<TimerHost>(new QtTimerHost(std::move(handler)));
    });
}

// WindowRect's right and bottom lie past the rectangle while QRect's bottom-right corner is inside
// it: {0, 0, 100, 50} becomes (0,0)-(99,49), still 100 by 50.
QRect ToQRect(const WindowRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// The inverse: (0,0)-(99,49) has width 100, so right comes back as 100.
WindowRect ToWindowRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

// Per position: "U", then O, S or D for link states 1, 2 or 3 (nothing for any other state), then
// the queued count and a space. States {1,0,…} with queued {3,0,…} begin "UO3 U0 ".
QString LinkStatesPaneText(const std::array<int, 5>& states, const std::array<int, 5>& queued) {
    QString text;
    for (int i = 0; i < 5; ++i) {
        const int s = states[i];
        const char* letter = s == 1 ? "O" : s == 2 ? "S" : s == 3 ? "D" : "";
        text += QString::asprintf("%s%s%d ", "U", letter, queued[i]);
    }
    return text;
}

QString ClosedCountsPaneText() { return QString::asprintf("%6i %6i %6i %6i %6i", -1, -1, -1, -1, -1); }

CExercise::CExercise(ExerciseHost& host) : host_(host) {
    ResetExerciseDescription(description, false);
    // Both shooters start with a reset result at every position.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < kTargetPositions; ++i) ResetShooterResult(stored_[s][i], i);
}

CExercise::~CExercise() {
    for (int i = 0; i < kTargetPositions; ++i) ReleaseTarget(i);
}

// path_ is filled by the read together with the description.
int CExercise::Read(const std::string& file) { return ReadExerciseFile(file, description, path_); }

int CExercise::Save(const std::string& file) {
    ExerciseWindows windows;
    // Only positions with a live window record a rectangle and its flag.
    for (int i = 0; i < kTargetPositions; ++i) {
        if (targetWnd_[i]) {
            windows.targetWindow[i] = true;
            windows.targetRect[i] = ToWindowRect(targetWnd_[i]->geometry());
        }
        if (statisticWnd_[i]) {
            windows.statisticWindow[i] = true;
            windows.statisticRect[i] = ToWindowRect(statisticWnd_[i]->geometry());
        }
    }
    return WriteExerciseFile(file, description, windows, path_);
}

bool CExercise::InUse(int index) const {
    // Type 0, or a type past the end of the type table, marks a position as unused.
    const int type = description.TargetTypes[index];
    return type > 0 && type < int(g_targetTypes.size());
}

int CExercise::TargetsInUse() const {
    int n = 0;
    for (int i = 0; i < kTargetPositions; ++i) n += InUse(i) ? 1 : 0;
    return n;
}

int CExercise::Prepare() {
    host_.ShowExerciseMenu(true);
    host_.SetPaneText(0, QStringLiteral("Открытие упражнения..."));
    // Every position, not only those in use now: the description may have changed since the
    // windows were made.
    for (int i = 0; i < kTargetPositions; ++i) ReleaseTarget(i);
    const int inUse = TargetsInUse();
    // With nothing in use, every window is already gone and the exercise menu stays shown.
    if (inUse == 0) return 1;
    EnableTargetsForExercise(description.TargetTypes, int(g_targetTypes.size()));

    const QSize client = host_.ClientSize();
    const std::vector<TargetWindowPlace> places = ComputeLayout(
        client.width(), client.height(), host_.StatusBarHeight(), WorkspaceWindow::kCaptionHeight, inUse);
    // k walks the computed places in position order. A position with a stored placement still uses
    // up its place, so the positions after it keep their own.
    for (int i = 0, k = 0; i < kTargetPositions; ++i) {
        if (!InUse(i)) continue;
        TargetWindowPlace place = places[k++];
        if (description.WindowStored[i]) place = {description.TargetRect[i], description.StatisticRect[i]};
        CreateTargetWindows(i, place.target, place.statistic);
    }

    // Every linked position sets the scale, so the last linked one decides it. With no position
    // linked, the scale stays as it was.
    for (int i = 0; i < kTargetPositions; ++i) {
        if (g_linkState[i] == 1) SetLevelScale(kBasicLevelScale);
        else if (g_linkState[i] > 1) SetLevelScale(kExtendedLevelScale);
    }

    // The first position that has a window takes the focus and becomes the selected shooter.
    for (int i = 0; i < kTargetPositions; ++i) {
        if (!targetWnd_[i]) continue;
        targetWnd_[i]->activateWindow();
        targetWnd_[i]->setFocus();
        g_selectedShooter = i;
        break;
    }

    programme_ = MakeRunner(kMainRunner, kDefaultTimerBase, switches_);
    if (description.FlagSmartTarget) programme_->Load(description.SmartTargetFileName);

    // commonStart_ is reset, so the threads of the next series wait for it to be set.
    g_workingDescription = description;
    commonStart_.Reset();
    host_.SetPaneText(1, QString::fromStdString(path_));
    host_.SetPaneText(0, QStringLiteral("Упражнение загружено"));
    return 0;
}

void CExercise::CreateTargetWindows(int index, const WindowRect& targetRect, const WindowRect& statisticRect) {
    QWidget* parent = host_.Workspace();
    auto* target = new CTargetWnd(index, description, parent);
    target->setGeometry(ToQRect(targetRect));
    auto* statistic = new CExerciseStatisticWindow(index, parent);
    statistic->setGeometry(ToQRect(statisticRect));
    // The handler is captureless: focus on either window selects this position.
    const auto select = [](int t) { g_selectedShooter = t; };
    target->SetFocusHandler(select);
    statistic->SetFocusHandler(select);
    targetWnd_[index] = target;
    statisticWnd_[index] = statistic;

    // Results are reset before the statistics window shows them.
    for (int s = 0; s < 2; ++s) ResetShooterResult(stored_[s][index], index);
    target->ClearSeries();
    statistic->SetLinkStatus(index, g_linkState[index], g_linkState[0], description);
    // A competition shows its result strip and the marked sighting shots.
    statistic->SetDisplayMode(description.Qor_mode == 1 ? StatisticMode::Competition : StatisticMode::Normal);
    if (description.FlagBothShooters) statistic->ShowTwoShooters(stored_[0][index], stored_[1][index]);
    else statistic->ShowFigures(stored_[0][index], 0);
    target->show();
    statistic->show();

    // Each position's runner has its timer base 5 above the one before: position 2 uses
    // kDefaultTimerBase + 10.
    runner_[index] = MakeRunner(index, kDefaultTimerBase + 5 * index, switches_);
}

void CExercise::ReleaseTarget(int index) {
    // The thread is collected first, so its results land in stored_ before the runner and windows
    // it was given are destroyed.
    CollectThread(index);
    runner_[index].reset();
    delete targetWnd_[index];
    targetWnd_[index] = nullptr;
    delete statisticWnd_[index];
    statisticWnd_[index] = nullptr;
}

void CExercise::Close() {
    for (int i = 0; i < kTargetPositions; ++i) ReleaseTarget(i);
    host_.SetPaneText(5, ClosedCountsPaneText());
    host_.ShowExerciseMenu(false);
    StopReader();
    // The count stays in memory and goes to the file at the next close; the instructor learns
    // now that the file lags behind (a full disk, a read-only folder).
    int error = 0;
    // error receives the errno value, which FileErrorText turns into the text shown after the
    // file's path.
    if (WriteTotalShots(&error) != 0) {
        host_.SetPaneText(0, QString::fromStdString("Не удается записать счетчик выстрелов " + ProgramPath("Qor.tsh") +
                                                    ": " + FileErrorText(error)));
    }
}

bool CExercise::HasResult(int shooter, int index) const {
    if (index < 0 || index >= kTargetPositions) return false;
    // Any shooter other than 1 reads shooter 0's result. An empty start text means no series was
    // started.
    const ShooterResult& r = stored_[shooter == 1 ? 1 : 0][index];
    if (r.startText.empty()) return false;
    return r.shots > 0 || r.sightingShots > 0 || ReachedUnit(index);
}

}  // namespace qorw
