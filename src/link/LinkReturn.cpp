#include "link/LinkReturn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "link/LinkPort.h"
#include "link/LinkSetup.h"
#include "platform/SerialPort.h"
#include "platform/ThreadName.h"

namespace qorw {

bool DeviceCanBeOpened(const std::string& device) {
    if (device.empty() || !CharDeviceExists(device)) return false;
    // Neither the exclusive mode nor the line settings: only whether the open and the lock
    // would succeed, so that the look itself never gets in the way of the console's own open.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

void DeviceReturnWatch::Start(int port, std::function<void()> onBack, int firstLookMs, int intervalMs) {
    Stop();
    stop_.Reset();
    ended_.Reset();
    looks_ = 0;
    thread_ = std::thread([this, port, onBack = std::move(onBack), firstLookMs, intervalMs] {
        NameThisThread("qorw-link-watch");
        bool back = false;
        for (int wait = firstLookMs; !stop_.Wait(uint32_t(wait)); wait = intervalMs) {
            ++looks_;
            // A device that is there but whose unit does not answer yet (still starting up, or
            // switched off) is no return: the console would only detect nothing, at length.
            const std::string device = ComDevicePath(port);
            if (DeviceCanBeOpened(device) && UnitAnswersOn(device)) {
                back = true;
                break;
            }
        }
        ended_.Set();
        if (back && onBack) onBack();
    });
}

void DeviceReturnWatch::Stop() {
    if (!thread_.joinable()) return;
    stop_.Set();
    thread_.join();
}

}  // namespace qorw
