#pragma once
// Waiting for the trainer's device to come back after its line went away (a cable pulled, a USB
// adapter re-plugged, the unit switched off and on): the same port name, e.g. a stable
// /dev/serial/by-id link, naming a device that can be opened again and a unit that answers on
// it. A thread looks a few times a second and sleeps on its stop event in between, so the wait
// costs next to nothing; only a device that is there gets a poll, on the watch's own thread.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/Event.h"

namespace qorw {

constexpr int kDeviceLookIntervalMs = 250;

// True when the device exists and this user could open it for the link now, and no other
// program holds it. Opens and closes it; no byte is read or written.
bool DeviceCanBeOpened(const std::string& device);

class DeviceReturnWatch {
public:
    DeviceReturnWatch() = default;
    ~DeviceReturnWatch() { Stop(); }
    DeviceReturnWatch(const DeviceReturnWatch&) = delete;
    DeviceReturnWatch& operator=(const DeviceReturnWatch&) = delete;

    // Watches COM<port> (its device looked up afresh at every look, as the program folder maps
    // it). onBack runs once, on the watch's own thread, when the device can be opened and a unit
    // answers a poll on it; the watch then ends. The first look comes after firstLookMs. A
    // running watch is stopped first.
    void Start(int port, std::function<void()> onBack, int firstLookMs = 0,
               int intervalMs = kDeviceLookIntervalMs);
    // Ends the watch (joining its thread); nothing when none runs. Not from within onBack.
    void Stop();
    bool Watching() const { return thread_.joinable() && !ended_.IsSet(); }
    // Looks taken since Start (for the benchmark and tests).
    int Looks() const { return looks_; }

private:
    std::thread thread_;
    ManualResetEvent stop_;
    ManualResetEvent ended_;
    std::atomic<int> looks_{0};
};

}  // namespace qorw
