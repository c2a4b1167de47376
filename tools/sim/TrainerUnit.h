#pragma once
// A trainer unit as the console meets it on the line: it answers polls with data frames,
// honours acknowledgements, lighting and shot pulses, and keeps count of what it was sent.
// No I/O here: TrainerSim feeds it the bytes of a line and writes its replies.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qorw::sim {

enum class UnitKind { basic, extendedOne, extendedTwo };
// How a unit reports a shot: in every reply until the console acknowledges it, or in the one
// reply that follows the shot (a unit that never repeats itself).
enum class ShotReport { untilAcknowledged, once };

// One raw reading of a target channel as the unit measures it.
struct Reading {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t level = 3000;
};

class TrainerUnit {
public:
    // present[i]: target i+1 is connected.
    TrainerUnit(UnitKind kind, std::array<bool, 5> present);

    // Feeds one received byte; returns the reply (empty when the byte asks for none). When
    // the byte completes a command, *event names it for the log ("poll T1", "ack T2/1", ...).
    std::vector<uint8_t> Receive(uint8_t b, std::string* event = nullptr);
    // Length of the request the last reply answers (1, or 2 for a channel-2 poll).
    int LastRequestLength() const { return lastRequestLength_; }

    // Target 1..5, channel 1..2.
    void SetReading(int target, int channel, Reading r);
    Reading GetReading(int target, int channel) const;
    // The shot flag goes up in the next reply of that channel; it stays up until acknowledged
    // or for that one reply, as SetShotReport says.
    void RaiseShot(int target, int channel);
    void SetShotReport(ShotReport report) { shotReport_ = report; }
    bool ShotPending(int target, int channel) const;
    // A silent target answers nothing; a channel-2-silent one ignores only the channel-2 poll.
    void SetSilent(int target, bool silent);
    void SetChannel2Silent(int target, bool silent);
    // The target answers this many more channel-2 polls, then ignores them.
    void StopChannel2After(int target, int answers);

    int Polls(int target) const { return polls_[index(target)]; }
    int Acks(int target, int channel) const { return acks_[index(target)][channel - 1]; }
    bool Lit(int target) const { return lit_[index(target)]; }
    int LightSwitches(int target) const { return lightSwitches_[index(target)]; }
    int Pulses(int target) const { return pulses_[index(target)]; }

    UnitKind Kind() const { return kind_; }
    // The address of target n (basic n-1, extended n) and the target of an address (0: none).
    int AddressOf(int target) const;
    int TargetAt(int address) const;

    // A 9-byte frame: header, a free byte, X, Y, level big-endian, checksum.
    static std::vector<uint8_t> MakeFrame(uint8_t header, uint8_t free, Reading r);

private:
    static int index(int target) { return target - 1; }
    std::vector<uint8_t> PollReply(int target, int channel);
    std::vector<uint8_t> Channel2Byte(int address, uint8_t b, std::string* event);

    UnitKind kind_;
    ShotReport shotReport_ = ShotReport::untilAcknowledged;
    std::array<bool, 5> present_;
    std::array<std::array<Reading, 2>, 5> readings_{};
    std::array<std::array<bool, 2>, 5> shotPending_{};
    std::array<bool, 5> silent_{}, channel2Silent_{}, lit_{};
    std::array<int, 5> channel2AnswersLeft_ = {-1, -1, -1, -1, -1};  // -1: no limit
    std::array<int, 5> polls_{}, lightSwitches_{}, pulses_{};
    std::array<std::array<int, 2>, 5> acks_{};
    int pendingChannel2Address_ = -1;  // after 0xD0+a the next byte says what is meant
    int lastRequestLength_ = 1;
    uint8_t frameCounter_ = 0;
};

}  // namespace qorw::sim
