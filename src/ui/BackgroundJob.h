#pragma once
// Long work off the GUI thread: the work runs on a thread of its own and its outcome is handed
// to a function on the GUI thread, so the window stays responsive meanwhile. One job at a time;
// the destructor waits for a running job and drops its outcome.
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace qorw {

class BackgroundJob {
public:
    BackgroundJob() = default;
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool Busy() const { return busy_; }

    // work() runs on the job's thread; done(outcome) then runs on the GUI thread. False, and
    // nothing started, while a job runs. Call from the GUI thread.
    template <typename Outcome>
    bool Start(std::function<Outcome()> work, std::function<void(Outcome)> done) {
        if (busy_) return false;
        Join();
        busy_ = true;
        thread_ = std::thread([this, work = std::move(work), done = std::move(done)]() mutable {
            auto outcome = std::make_shared<Outcome>(work());
            QMetaObject::invokeMethod(
                &context_,
                [this, outcome, done = std::move(done)] {
                    busy_ = false;
                    done(std::move(*outcome));
                },
                Qt::QueuedConnection);
        });
        return true;
    }

private:
    void Join();

    std::thread thread_;
    std::atomic<bool> busy_{false};
    // Outcomes are posted to this object; destroying it after the join discards one not yet run.
    QObject context_;
};

}  // namespace qorw
