// The main frame when the trainer's line goes away: the series has ended with the shots it had,
// the status bar says the line is lost, and a watch waits for the device to come back with a
// unit that answers. Then the unit is detected again and the next series can start without
// restarting the console.
#include <QMetaObject>

#include "config/MainFrame.h"
#include "config/Settings.h"
#include "link/LinkReturn.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"

namespace qorw {

namespace {
// A unit that answered the watch but whose detection found no target (or whose port a series
// holds) is asked again after this long, not at every look.
constexpr int kDetectAgainAfterMs = 2000;
}  // namespace

void CMainFrame::WaitForTrainer() {
    SetPaneText(0, QStringLiteral("Связь с тренажером потеряна. Ожидание подключения..."));
    ShowCurrentLinkStates();
    WatchTrainerDevice(0);
}

void CMainFrame::WatchTrainerDevice(int firstLookMs) {
    if (!returnWatch_) returnWatch_ = std::make_unique<DeviceReturnWatch>();
    returnWatch_->Start(g_settings.SerialPort, [this] {
        QMetaObject::invokeMethod(this, [this] { TrainerDeviceBack(); }, Qt::QueuedConnection);
    }, firstLookMs);
}

bool CMainFrame::WaitingForTrainer() const { return returnWatch_ && returnWatch_->Watching(); }

void CMainFrame::TrainerDeviceBack() {
    returnWatch_->Stop();
    // Detection needs the port to itself: a series or a zeroing series that runs now (started
    // while the line was away) is let be, and the device is looked at again afterwards. Both
    // start the reader, which holds the port; an exercise series also counts from before its
    // reader starts (while it waits for keys to be released) to after it stops.
    if (running_ || g_readerStarted) {
        WatchTrainerDevice(kDetectAgainAfterMs);
        return;
    }
    g_messagesAllowed = false;  // the loss was told once; a failed attempt here tells nothing
    const bool found = DetectTargets() == 0;
    ShowCurrentLinkStates();
    if (!found) {
        WatchTrainerDevice(kDetectAgainAfterMs);
        return;
    }
    g_linkLost = false;
    g_messagesAllowed = true;
    SetPaneText(0, QStringLiteral("Связь с тренажером восстановлена"));
}

}  // namespace qorw
