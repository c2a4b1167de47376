/*
 * Implements the unit's side of the line protocol byte by byte. Receive splits each byte into a
 * command (high nibble) and an address (low nibble). On extended units a 0xD0 byte only stores the
 * address, and the following byte goes to Channel2Byte as a channel-2 poll or an acknowledgement.
 * Polls are answered by PollReply with the stored reading and the pending shot flag, while the
 * other commands only change lighting, shot and counter state. Absent or silent targets get no
 * reply.
 */
#include "sim/TrainerUnit.h"

namespace qorw::sim {

namespace {
// Fills the eight data bytes of an extendedOne unit's channel-2 reply.
constexpr uint8_t kNoChannel2Data = 0x7B;
std::string TargetName(int target) { return "T" + std::to_string(target); }
}  // namespace

// Every channel starts at level 3000 on a basic unit and 8000 on extended ones.
TrainerUnit::TrainerUnit(UnitKind kind, std::array<bool, 5> present) : kind_(kind), present_(present) {
    for (auto& channels : readings_)
        for (Reading& r : channels) r.level = kind == UnitKind::basic ? 3000 : 8000;
}

int TrainerUnit::AddressOf(int target) const { return kind_ == UnitKind::basic ? target - 1 : target; }

// Example: address 0 is target 1 on a basic unit but no target on an extended one. An address
// beyond 5, or one whose target is not connected, gives 0.
int TrainerUnit::TargetAt(int address) const {
    const int target = kind_ == UnitKind::basic ? address + 1 : address;
    return target >= 1 && target <= 5 && present_[index(target)] ? target : 0;
}

void TrainerUnit::SetReading(int target, int channel, Reading r) { readings_[index(target)][channel - 1] = r; }
Reading TrainerUnit::GetReading(int target, int channel) const { return readings_[index(target)][channel - 1]; }
void TrainerUnit::RaiseShot(int target, int channel) { shotPending_[index(target)][channel - 1] = true; }
bool TrainerUnit::ShotPending(int target, int channel) const { return shotPending_[index(target)][channel - 1]; }
void TrainerUnit::SetSilent(int target, bool silent) { silent_[index(target)] = silent; }
void TrainerUnit::SetChannel2Silent(int target, bool silent) { channel2Silent_[index(target)] = silent; }
void TrainerUnit::StopChannel2After(int target, int answers) { channel2AnswersLeft_[index(target)] = answers; }

// X and Y pass through uint16_t, so a negative value goes out in two's complement: x = -2 gives FF
// FE. The checksum is the low byte of the sum of the eight bytes; for header 01, free 00, X and Y
// 0 and level 3000 (0B B8) it is C4.
std::vector<uint8_t> TrainerUnit::MakeFrame(uint8_t header, uint8_t free, Reading r) {
    std::vector<uint8_t> f = {header,
                              free,
                              uint8_t(uint16_t(r.x) >> 8),
                              uint8_t(r.x),
                              uint8_t(uint16_t(r.y) >> 8),
                              uint8_t(r.y),
                              uint8_t(r.level >> 8),
                              uint8_t(r.level)};
    unsigned sum = 0;
    for (uint8_t b : f) sum += b;
    f.push_back(uint8_t(sum));
    return f;
}

// The sender in the header is the address plus one. A basic unit marks a shot with 0x80 and always
// sends channel 1; an extended unit sets 0x80, marks a shot with 0x40 and sends the channel asked
// for. The free byte is a counter that advances with each frame built by MakeFrame here and wraps
// at 256. In once mode the flag is cleared as soon as it is read.
std::vector<uint8_t> TrainerUnit::PollReply(int target, int channel) {
    const int i = index(target);
    const uint8_t sender = uint8_t(AddressOf(target) + 1);
    const bool shot = shotPending_[i][channel - 1];
    if (shotReport_ == ShotReport::once) shotPending_[i][channel - 1] = false;
    if (kind_ == UnitKind::basic) return MakeFrame(uint8_t(sender | (shot ? 0x80 : 0)), frameCounter_++, readings_[i][0]);
    const uint8_t header = uint8_t(0x80 | sender | (shot ? 0x40 : 0));
    // An extendedOne unit answers channel 2 with a fixed frame that has no shot bit and does not
    // advance the counter.
    if (channel == 2 && kind_ == UnitKind::extendedOne) {
        std::vector<uint8_t> f(8, kNoChannel2Data);
        f[0] = 0x80 | sender;
        unsigned sum = 0;
        for (uint8_t b : f) sum += b;
        f.push_back(uint8_t(sum));
        return f;
    }
    return MakeFrame(header, frameCounter_++, readings_[i][channel - 1]);
}

// Handles the byte after 0xD0+address: 0x02 polls channel 2, 0x0E and 0x0F acknowledge channels 1
// and 2, and anything else is dropped. channel2AnswersLeft_ is -1 for no limit and 0 for no more
// answers, and otherwise counts down: after StopChannel2After(t, 2), two polls are answered and
// the third is not. A channel-2 poll does not add to Polls.
std::vector<uint8_t> TrainerUnit::Channel2Byte(int address, uint8_t b, std::string* event) {
    const int target = TargetAt(address);
    if (!target || silent_[index(target)]) return {};
    if (b == 0x02) {
        if (event) *event = "poll " + TargetName(target) + "/2";
        int& left = channel2AnswersLeft_[index(target)];
        if (channel2Silent_[index(target)] || left == 0) return {};
        if (left > 0) --left;
        lastRequestLength_ = 2;
        return PollReply(target, 2);
    }
    if (b == 0x0E || b == 0x0F) {
        const int channel = b == 0x0E ? 1 : 2;
        shotPending_[index(target)][channel - 1] = false;
        ++acks_[index(target)][channel - 1];
        if (event) *event = "ack " + TargetName(target) + "/" + std::to_string(channel);
    }
    return {};
}

// A pending channel-2 address claims this byte first, whatever its value. On an extended unit 0xD0
// is stored even for an absent address, so its second byte is swallowed too. 0xB0 acknowledges
// only on a basic unit, since extended units acknowledge through the 0xD0 prefix. Unknown codes,
// and 0xD0 on a basic unit, do nothing.
std::vector<uint8_t> TrainerUnit::Receive(uint8_t b, std::string* event) {
    if (pendingChannel2Address_ >= 0) {
        const int address = pendingChannel2Address_;
        pendingChannel2Address_ = -1;
        return Channel2Byte(address, b, event);
    }
    const int code = b & 0xF0, address = b & 0x0F;
    const int target = TargetAt(address);
    const bool extended = kind_ != UnitKind::basic;
    if (code == 0xD0 && extended) {
        pendingChannel2Address_ = address;
        return {};
    }
    if (!target || silent_[index(target)]) return {};
    const int i = index(target);
    const std::string name = TargetName(target);
    switch (code) {
        case 0xF0:
            ++polls_[i];
            lastRequestLength_ = 1;
            if (event) *event = "poll " + name;
            return PollReply(target, 1);
        case 0xB0:
            if (extended) break;
            shotPending_[i][0] = false;
            ++acks_[i][0];
            if (event) *event = "ack " + name;
            break;
        case 0x90:
        case 0xA0:
            lit_[i] = code == 0x90;
            ++lightSwitches_[i];
            if (event) *event = (code == 0x90 ? "light on " : "light off ") + name;
            break;
        case 0xC0:
            ++pulses_[i];
            if (event) *event = "shot pulse " + name;
            break;
        default: break;
    }
    return {};
}

}  // namespace qorw::sim
