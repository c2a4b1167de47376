#pragma once
// The one serial port of the program and the COM port numbers that name it.
//
// Numbers are 0..63 and shown as "COM%d". COMn is the device named by the entry "Ports/COMn" of
// the program folder when that entry exists (a symbolic link to the device, or a file whose
// first line is the device path); otherwise the fixed table of DefaultComDevice.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "link/FrameCodec.h"
#include "platform/SerialPort.h"

namespace qorw {

constexpr int kMaxComPorts = 64;

std::string ComPortName(int number);      // "COM3"
std::string ComDevicePath(int number);    // "/dev/ttyUSB0", "" when nothing is mapped
// "COM3 (/dev/ttyUSB0)", or "COM3" when nothing is mapped: how messages name a port.
std::string PortDisplayName(int number);
// The same for the device the port was last opened on, which the map may no longer name (a
// pulled adapter's link is gone).
std::string OpenedPortDisplayName(int number);
// The numbers 0..63 whose device exists, in increasing order.
std::vector<int> EnumeratePorts();

// Opens COM<number>, closing an open port first. On failure, when mayShowMessage and messages
// are allowed, shows "Невозможно открыть порт ..." once and clears the messages-allowed flag.
// Returns 0 when open, 1 on failure.
int OpenPort(int number, bool mayShowMessage);
// The message for a port that could not be opened: not allowed (naming the device's group and
// what to do), held by another program, or not there.
std::string PortOpenFailureText(int number, int error);
// errno of the last OpenPort that failed (0 after a good one).
int PortOpenError();
// Discards unread input and closes the port; nothing when it is closed.
void ClosePort();
bool PortIsOpen();
// The open port's device went away (see SerialPort::Gone).
bool PortGone();
// Up to three write attempts; true when every byte went out.
bool WriteBytes(const uint8_t* bytes, size_t size);
bool WriteByte(uint8_t b);
// Reads up to size bytes within 1 ms per byte plus 20 ms; the count read.
size_t ReadBytes(uint8_t* bytes, size_t size);
void PurgePort();

// The port as the polls see it.
ByteChannel& PortChannel();

// Any serial port as the polls see it, with the line's time-outs and write attempts: the
// program's one port, or one a look of its own opens beside it.
class LineChannel : public ByteChannel {
public:
    explicit LineChannel(SerialPort& port) : port_(port) {}
    bool Write(const uint8_t* bytes, size_t size) override;
    size_t Read(uint8_t* bytes, size_t size) override;
    void Purge() override { port_.Purge(); }

private:
    SerialPort& port_;
};

// Held around opening and closing the port and around a switching byte written outside the
// reader thread, so the two never meet on the port.
std::recursive_mutex& PortLock();

}  // namespace qorw
