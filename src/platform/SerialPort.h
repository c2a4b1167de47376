#pragma once
// The serial port of the trainer link on POSIX termios: raw 8N1 at 57600, exclusive, with reads
// and writes bounded in milliseconds through poll(). A device that goes away (the other end of
// a pseudo-terminal closed, a USB adapter pulled) makes reads and writes fail; nothing blocks
// for longer than the time-out asked for.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qorw {

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort() { Close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device for reading and writing, exclusively, raw 8N1 at 57600 baud (a
    // pseudo-terminal accepts the rate and ignores it). Closes an open device first.
    bool Open(const std::string& device);
    // Discards what was received and not read, and closes; nothing when closed. Bytes written
    // still go out: they are requests and commands the unit must see.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // Why the last Open failed: its errno (EACCES: not allowed; EBUSY: held by another program,
    // whether through its lock or its exclusive mode; ENOENT: not there), 0 after a good one.
    int OpenError() const { return openError_; }
    // The device went away since it was opened: a hang-up, or a read or write that failed as
    // only a vanished device fails (EIO, ENXIO, ENODEV).
    bool Gone() const { return gone_; }
    const std::string& Device() const { return device_; }

    // Discards what was received and not read (stale replies). Written bytes are never thrown
    // away: on a pseudo-terminal, and on a real line before the UART sends them, that would eat
    // a shot acknowledgement just written and the unit would report the same shot again.
    void Purge();
    // Reads up to size bytes, giving up timeoutMs after the call. Returns the count read,
    // which is less than size on a time-out or when the device went away.
    size_t Read(uint8_t* data, size_t size, int timeoutMs);
    // Writes within timeoutMs and returns the count written (less than size when the time ran
    // out or the device went away).
    size_t Write(const uint8_t* data, size_t size, int timeoutMs);

private:
    int fd_ = -1;
    std::string device_;
    bool gone_ = false;
    int openError_ = 0;
};

// Raw 8N1 at 57600 with reads that never wait in the driver; for any terminal descriptor.
bool ApplyRawLineSettings(int fd);

// The fixed table of devices behind COM1..COM20 when the program folder maps nothing:
// COM1-COM4 /dev/ttyS0-3, COM5-COM12 /dev/ttyUSB0-7, COM13-COM20 /dev/ttyACM0-7; "" otherwise.
std::string DefaultComDevice(int number);
// The device named by a port map entry: the first line of a regular file, else the entry itself
// (a symbolic link to the device, or the device).
std::string DeviceOfMapEntry(const std::string& entryPath);
// True when path names a character device (links followed).
bool CharDeviceExists(const std::string& path);

// What a user sees of a serial device: its stable name under /dev/serial/by-id ("" when it has
// none), the group that owns it, and whether this user may open it for reading and writing.
struct DeviceAccess {
    std::string stableName;
    std::string group;
    bool allowed = false;
};
DeviceAccess DescribeDevice(const std::string& device);

}  // namespace qorw
