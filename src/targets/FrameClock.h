#pragma once
// One clock for every workspace window's repaints. While any window waits to be repainted it
// ticks once a screen frame on the GUI thread and repaints every waiting window in that one pass
// of the event loop; with nothing waiting it stops. A window that asks while the clock ticks
// costs the GUI thread nothing until the tick: the threads that draw ask hundreds of times a
// second, the screen shows a picture a frame.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <mutex>
#include <vector>

namespace qorw {

class WorkspaceWindow;

class FrameClock : public QObject {
public:
    static constexpr int kFrameMs = 16;

    static FrameClock& Instance();

    // Any thread: `window` is repainted at the next tick (at once when a frame has passed since
    // the last one). Called once per wait: the window keeps its own "asked" flag.
    void Want(WorkspaceWindow* window);
    // GUI thread, from the window's destructor: a window that goes is not repainted.
    void Forget(WorkspaceWindow* window);

private:
    FrameClock();
    void Begin();  // GUI thread: the first request on an idle clock
    void Tick();   // GUI thread
    static int64_t NowMs();

    QTimer* timer_;  // a child, so that it lives on the GUI thread with the clock
    int64_t lastTickMs_ = -kFrameMs;
    std::mutex mutex_;
    std::vector<WorkspaceWindow*> waiting_;  // guarded by mutex_
    std::vector<WorkspaceWindow*> due_;      // GUI thread: the windows of the tick under way
    bool ticking_ = false;                   // guarded by mutex_: a tick or a Begin is on its way
};

}  // namespace qorw
