/*
 * Open takes an advisory flock and the terminal's exclusive mode, applies the raw settings and
 * drops stale input. Read and Write loop over non-blocking calls, with poll bounded by one
 * deadline set at the start of the call, so the whole call keeps the time-out, not each wait.
 * Hang-ups and the errors of a vanished device set gone_, which only a new Open clears. The free
 * functions map COM numbers and port map entries to device paths and describe who may open a
 * device.
 */
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <grp.h>
#include <limits.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace qorw {

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0, because a negative time-out would make poll wait without limit.
    return left > 0 ? int(left) : 0;
}

}  // namespace

bool ApplyRawLineSettings(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    // With software flow control off, the bytes 0x11 and 0x13 pass through as data.
    t.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
    // Reads never wait inside the driver: poll() keeps the time-outs.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B57600);
    cfsetospeed(&t, B57600);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

bool SerialPort::Open(const std::string& device) {
    Close();
    // O_NONBLOCK keeps open from waiting on the modem lines and makes read and write return EAGAIN
    // instead of blocking; O_NOCTTY keeps the port from becoming the controlling terminal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        openError_ = errno;
        return false;
    }
    // Exclusive like the port it stands in for: another console or tool must not share it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0 || !ApplyRawLineSettings(fd)) {
        // flock reports a held lock as EWOULDBLOCK, which callers see as EBUSY.
        openError_ = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return false;
    }
    openError_ = 0;
    // Bytes that arrived before the open are discarded.
    tcflush(fd, TCIFLUSH);
    fd_ = fd;
    device_ = device;
    gone_ = false;
    return true;
}

void SerialPort::Close() {
    if (fd_ < 0) return;
    tcflush(fd_, TCIFLUSH);
    ::close(fd_);
    fd_ = -1;
}

void SerialPort::Purge() {
    if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
}

size_t SerialPort::Read(uint8_t* data, size_t size, int timeoutMs) {
    if (fd_ < 0) return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t got = 0;
    while (got < size) {
        pollfd p{fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, RemainingMs(deadline));
        if (r < 0 && errno == EINTR) continue;
        // 0 is the time-out; any other poll failure also ends the read with the bytes already
        // read.
        if (r <= 0) break;  // time-out or poll failure
        if (!(p.revents & POLLIN)) {  // hang-up or error without data: the device went away
            gone_ = gone_ || (p.revents & (POLLHUP | POLLERR | POLLNVAL));
            break;
        }
        const ssize_t n = ::read(fd_, data + got, size - got);
        if (n > 0) {
            got += size_t(n);
            continue;
        }
        // EAGAIN after POLLIN means the readiness was spurious, so poll again.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        gone_ = true;  // 0 after POLLIN, or EIO: the other end is gone
        break;
    }
    return got;
}

size_t SerialPort::Write(const uint8_t* data, size_t size, int timeoutMs) {
    if (fd_ < 0) return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < size) {
        // Writes first and polls only when the driver's buffer is full.
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            gone_ = gone_ || errno == EIO || errno == ENXIO || errno == ENODEV;
            break;
        }
        pollfd p{fd_, POLLOUT, 0};
        const int r = ::poll(&p, 1, RemainingMs(deadline));
        if (r <= 0 || !(p.revents & POLLOUT)) break;
    }
    return done;
}

std::string DefaultComDevice(int number) {
    // COM5 gives /dev/ttyUSB0 and COM13 gives /dev/ttyACM0.
    if (number >= 1 && number <= 4) return "/dev/ttyS" + std::to_string(number - 1);
    if (number >= 5 && number <= 12) return "/dev/ttyUSB" + std::to_string(number - 5);
    if (number >= 13 && number <= 20) return "/dev/ttyACM" + std::to_string(number - 13);
    return "";
}

std::string DeviceOfMapEntry(const std::string& entryPath) {
    struct stat st{};
    if (::stat(entryPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::ifstream in(entryPath);
        std::string line;
        std::getline(in, line);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        return line;
    }
    return entryPath;
}

bool CharDeviceExists(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

namespace {

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

}  // namespace

DeviceAccess DescribeDevice(const std::string& device) {
    DeviceAccess a;
    struct stat st{};
    if (::stat(device.c_str(), &st) != 0) return a;
    // Without a group entry, the numeric id is used instead.
    if (const group* g = ::getgrgid(st.st_gid)) a.group = g->gr_name;
    else a.group = std::to_string(st.st_gid);
    // Both read and write are checked, since Open asks for O_RDWR.
    a.allowed = ::access(device.c_str(), R_OK | W_OK) == 0;
    // udev names every USB serial adapter by its maker, model and serial number: that name
    // stays when the adapter is plugged in again, or into another socket.
    const std::string real = RealPath(device);
    std::error_code error;
    // With the error_code overload, a missing /dev/serial/by-id, as when no USB serial adapter is
    // plugged in, gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/serial/by-id", error)) {
        // Both sides are resolved, so the by-id link matches whatever alias of the device was
        // passed; a device that cannot be resolved matches nothing.
        if (!real.empty() && RealPath(entry.path().string()) == real) {
            a.stableName = entry.path().string();
            break;
        }
    }
    return a;
}

}  // namespace qorw
