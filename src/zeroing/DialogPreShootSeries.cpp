// The zeroing dialog's series: its loop on the GUI thread and its two windows.
#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "link/LinkState.h"
#include "platform/KeyState.h"
#include "platform/MessageSink.h"
#include "platform/Sound.h"
#include "platform/Ticks.h"
#include "targets/ExerciseStatisticWindow.h"
#include "targets/TargetWnd.h"
#include "zeroing/DialogPreShoot.h"
#include "zeroing/ZeroingSeries.h"

namespace qorw {

namespace {

constexpr int kKeyPolls = 10000;
constexpr uint32_t kAfterF12Ms = 200;
constexpr int kBacklog = 10;  // queued samples from which the windows redraw three times less often
constexpr uint32_t kGaugeMs = 40;  // the level gauge follows the signal 25 times a second

}  // namespace

bool CDialogPreShoot::Pump() {
    QPointer<CDialogPreShoot> self(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !self.isNull();
}

bool CDialogPreShoot::WaitKeyUp(int key) {
    // The key table is fed by the event filter, so waiting means pumping.
    for (int i = 0; i < kKeyPolls && keys::IsDown(Key(key)); ++i) {
        if (!Pump()) return false;
        SleepMs(1);
    }
    return true;
}

void CDialogPreShoot::RunSeries(ZeroDirection direction) {
    if (inSeries_) return;
    const int t = target_;
    inSeries_ = true;
    seriesShots_ = 0;
    // The controls are greyed for the series, which takes the focus off them; it comes back to
    // the control that had it, so the keyboard goes on from the button that started the series.
    const QPointer<QWidget> hadFocus = focusWidget();
    SetControlsEnabled(false);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    ShowStatus(SeriesText(direction), bold);
    OpenSeriesWindows(SelectedType(), direction);

    ZeroingSeries series(t, session_.Channel());
    // Only the keys the series watches are waited out; any other held key means nothing to it.
    for (Key key : {Key::Escape, Key::Space, Key::F12})
        if (!WaitKeyUp(int(key))) return;
    // A press that started the series (Space on a focused button) must not also end it.
    for (Key key : {Key::Escape, Key::Space, Key::F12}) keys::TakePressed(key);
    series.Begin();

    bool accepted = false;
    uint32_t pass = 0;
    int level = 0;
    uint32_t gaugeDrawn = SteadyTicks();
    for (;;) {
        ZeroingSeries::Sample sample;
        if (series.Next(keys::IsDown(Key::F12), sample)) {
            level = sample.level;
            if (targetWnd_) {
                if (sample.inWindow) targetWnd_->ShowAimPoint(true, 0, sample.x, sample.y);
                else targetWnd_->EraseAimTrace(0);
            }
            if (sample.shot) {
                Sound().Play(ProgramPath("Sounds/" + shotSound_), PlayMode::Async);
                if (targetWnd_) {
                    targetWnd_->AddShot(sample.x, sample.y, 0);
                    targetWnd_->DrawShots();
                }
                seriesShots_ = series.Sums().n;
                ShowFigures(level);
            }
        }
        // The target window asks for its own repaints as it draws; the statistics picture is
        // drawn again only when what it shows has changed, and the level gauge, which moves with
        // every sample, at most every kGaugeMs.
        const uint32_t interval = g_settings.RedrawInterval * (QueuedSamples(t) >= kBacklog ? 3 : 1);
        if (pass > interval) pass = 0;
        if (pass == 0 && level != figures_.level[0] && SteadyTicks() - gaugeDrawn >= kGaugeMs) {
            ShowFigures(level);
            gaugeDrawn = SteadyTicks();
        }
        if (keys::IsDown(Key::F12)) {
            // One press of F12 is one shot.
            if (!WaitKeyUp(int(Key::F12))) return;
            for (const uint32_t start = SteadyTicks(); SteadyTicks() - start < kAfterF12Ms;) {
                if (!Pump()) return;
                SleepMs(1);
            }
            keys::TakePressed(Key::F12);
        }
        ++pass;
        const bool escape = keys::TakePressed(Key::Escape) || keys::IsDown(Key::Escape);
        const bool space = keys::TakePressed(Key::Space) || keys::IsDown(Key::Space);
        if (escape) break;
        if (space) {
            accepted = true;
            break;
        }
        // The reader has told the user; the shots taken so far are not the series.
        if (g_linkLost) break;
        if (!Pump()) return;
        SleepMs(1);
    }
    if (!WaitKeyUp(int(Key::Escape)) || !WaitKeyUp(int(Key::Space))) return;

    const bool lost = g_linkLost;
    if (accepted && !lost && session_.Accept(t, direction, series.Sums()) == SeriesOutcome::EdgeError)
        ShowMessage(kEdgeErrorText, kEdgeErrorCaption, MsgIcon::Warning);
    ShowFigures(level);
    series.End();
    inSeries_ = false;
    savingReady_ = true;
    SetControlsEnabled(true);
    if (hadFocus && hadFocus->isEnabled()) hadFocus->setFocus();
    RefreshStatus();
    if (lost) ShowStatus(kSeriesLostText, font());
}

void CDialogPreShoot::OpenSeriesWindows(int type, ZeroDirection direction) {
    CloseSeriesWindows();
    ResetShooterResult(figures_, target_);
    if (!workspace_) return;
    ExerciseDescription shown;
    shown.TargetTypes[target_] = type;
    shown.FlagGunEnable = 1;
    shown.FlagShowTrace = 1;
    targetWnd_ = new CTargetWnd(target_, shown, workspace_);
    statisticWnd_ = new CExerciseStatisticWindow(target_, workspace_);
    statisticWnd_->setWindowTitle(QString::asprintf("N%i", target_ + 1));
    // The link state gives the gauge: 8000 / 6400 / 1200 for a basic unit, else 16000 / 14400 / 2400.
    statisticWnd_->SetLinkStatus(target_, g_linkState[target_], g_linkState[0], shown);
    statisticWnd_->SetDisplayMode(StatisticMode::CounterOnly);

    // Beside the dialog when it stands over the workspace, as large as the workspace allows.
    const int caption = WorkspaceWindow::kCaptionHeight;
    const QPoint besideDialog = workspace_->mapFromGlobal(frameGeometry().topRight());
    const int left = std::clamp(besideDialog.x() + 1, 0, std::max(0, workspace_->width() - 300));
    const int room = std::min(workspace_->height() - caption, workspace_->width() - left - statisticWnd_->width());
    const int side = std::clamp(room, 200, 600);
    targetWnd_->setGeometry(left, 0, side, side + caption);
    statisticWnd_->move(left + targetWnd_->width(), 0);
    for (QWidget* w : std::initializer_list<QWidget*>{targetWnd_, statisticWnd_}) {
        w->show();
        w->raise();
    }
    targetWnd_->DrawCalibrationMark(int(direction));
    ShowFigures(0);
}

CTargetWnd* CDialogPreShoot::SeriesTarget() const { return targetWnd_; }
CExerciseStatisticWindow* CDialogPreShoot::SeriesStatistics() const { return statisticWnd_; }

void CDialogPreShoot::CloseSeriesWindows() {
    delete targetWnd_.data();
    delete statisticWnd_.data();
}

void CDialogPreShoot::ShowFigures(int level) {
    if (!statisticWnd_) return;
    figures_.shots = seriesShots_;
    figures_.level[0] = level;
    statisticWnd_->ShowFigures(figures_, 0);
}

}  // namespace qorw
