/*
 * Holds the program's one serial port and a LineChannel over it, and maps COM numbers to device
 * paths: a "Ports/COMn" entry in the program folder wins, otherwise the default table. Opening,
 * closing and the opened-device name are taken under PortLock; the read, write and purge helpers
 * all go through the same channel or port. OpenPort records the errno of its last failure for
 * PortOpenError and shows at most one failure message until the messages-allowed flag is set
 * again.
 */
#include "link/LinkPort.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>

#include "config/ProgramFolder.h"
#include "link/LinkState.h"
#include "link/LinkTexts.h"
#include "platform/MessageSink.h"
#include "platform/SerialPort.h"

namespace qorw {

namespace {

SerialPort g_port;
LineChannel g_channel(g_port);
// Atomic because PortOpenError reads it without PortLock.
std::atomic<int> g_openError{0};
constexpr int kWriteAttempts = 3;

// A 9-byte frame gets 9 + 20 = 29 ms to arrive.
int ReadTimeoutMs(size_t bytes) { return int(bytes) + 20; }
int WriteTimeoutMs(size_t bytes) { return int(bytes) + 1; }

}  // namespace

bool LineChannel::Write(const uint8_t* bytes, size_t size) {
    size_t done = 0;
    // Each attempt sends only what is still unsent, e.g. 2 of 9 bytes on the first, then the other
    // 7 with a 7 + 1 = 8 ms time-out.
    for (int attempt = 0; attempt < kWriteAttempts && done < size; ++attempt)
        done += port_.Write(bytes + done, size - done, WriteTimeoutMs(size - done));
    return done == size;
}

size_t LineChannel::Read(uint8_t* bytes, size_t size) { return port_.Read(bytes, size, ReadTimeoutMs(size)); }

std::string ComPortName(int number) { return "COM" + std::to_string(number); }

std::string ComDevicePath(int number) {
    const std::string entry = ResolveCaseInsensitive(ProgramFolder(), "Ports/" + ComPortName(number));
    struct stat st{};
    // lstat succeeds on a symbolic link even when its target is missing, so the entry still
    // decides the device.
    if (::lstat(entry.c_str(), &st) == 0) return DeviceOfMapEntry(entry);
    return DefaultComDevice(number);
}

std::string PortDisplayName(int number) {
    const std::string device = number >= 0 && number < kMaxComPorts ? ComDevicePath(number) : "";
    return device.empty() ? ComPortName(number) : ComPortName(number) + " (" + device + ")";
}

std::string OpenedPortDisplayName(int number) {
    std::lock_guard lock(PortLock());
    const std::string& device = g_port.Device();
    return device.empty() ? PortDisplayName(number) : ComPortName(number) + " (" + device + ")";
}

std::vector<int> EnumeratePorts() {
    std::vector<int> found;
    for (int n = 0; n < kMaxComPorts; ++n)
        if (CharDeviceExists(ComDevicePath(n))) found.push_back(n);
    return found;
}

std::recursive_mutex& PortLock() {
    static std::recursive_mutex lock;
    return lock;
}

int OpenPort(int number, bool mayShowMessage) {
    std::lock_guard lock(PortLock());
    g_port.Close();
    // An out-of-range or unmapped number is never opened and records ENOENT.
    const std::string device = number >= 0 && number < kMaxComPorts ? ComDevicePath(number) : "";
    if (!device.empty() && g_port.Open(device)) {
        g_openError = 0;
        return 0;
    }
    g_openError = device.empty() ? ENOENT : g_port.OpenError();
    // exchange clears the flag, so only the first failure shows a message.
    if (mayShowMessage && g_messagesAllowed.exchange(false))
        ShowMessage(PortOpenFailureText(number, g_openError), kCaptionTrainerNotFound, MsgIcon::Error);
    return 1;
}

std::string PortOpenFailureText(int number, int error) {
    return PortRefusalText(PortDisplayName(number), ComDevicePath(number), error, RefusalForm::message);
}

int PortOpenError() { return g_openError; }

void ClosePort() {
    std::lock_guard lock(PortLock());
    g_port.Close();
}

bool PortIsOpen() {
    std::lock_guard lock(PortLock());
    return g_port.IsOpen();
}

bool PortGone() { return g_port.Gone(); }

bool WriteBytes(const uint8_t* bytes, size_t size) { return g_channel.Write(bytes, size); }

bool WriteByte(uint8_t b) { return WriteBytes(&b, 1); }

size_t ReadBytes(uint8_t* bytes, size_t size) { return g_channel.Read(bytes, size); }

void PurgePort() { g_port.Purge(); }

ByteChannel& PortChannel() { return g_channel; }

}  // namespace qorw
