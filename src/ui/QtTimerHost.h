#pragma once
// Window timers on Qt's event loop: they fire on the GUI thread; Start and Kill may come from
// any thread and are carried over to it.
#include <QObject>
#include <map>

#include "platform/TimerHost.h"

class QTimer;

namespace qorw {

class QtTimerHost : public QObject, public TimerHost {
    Q_OBJECT
public:
    explicit QtTimerHost(Handler handler, QObject* parent = nullptr);
    ~QtTimerHost() override;
    void Start(int id, uint32_t intervalMs) override;
    void Kill(int id) override;
    bool IsRunning(int id) const override;

private:
    void StartHere(int id, uint32_t intervalMs);
    void KillHere(int id);

    Handler handler_;
    std::map<int, QTimer*> timers_;  // GUI thread only
    mutable std::mutex mutex_;
    std::map<int, bool> running_;  // mirrors timers_ for other threads
};

}  // namespace qorw
