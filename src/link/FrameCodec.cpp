#include "link/FrameCodec.h"

#include <initializer_list>

namespace qorw {

uint8_t FrameChecksum(const uint8_t* frame) {
    unsigned sum = 0;
    for (size_t i = 0; i < 8; ++i) sum += frame[i];
    return uint8_t(sum & 0xFF);
}

bool ChecksumOk(const uint8_t* frame) { return FrameChecksum(frame) == frame[8]; }

DecodedSlot DecodeFrame(const uint8_t* frame, LinkMode mode) {
    const int16_t rawX = int16_t(uint16_t(frame[2] << 8 | frame[3]));
    const int16_t rawY = int16_t(uint16_t(frame[4] << 8 | frame[5]));
    const uint16_t rawLevel = uint16_t(frame[6] << 8 | frame[7]);
    int level = 0;
    switch (mode) {
        case LinkMode::basic:
            level = rawLevel == 0 ? 10 : rawLevel;
            break;
        case LinkMode::extended:
            level = int16_t(rawLevel);
            if (level <= 0) level = 10;
            if (level > 16000) level = 16000;
            break;
        case LinkMode::dual:
            level = rawLevel;
            if (level == 0 || level > 16000) level = 10;
            break;
    }
    return DecodedSlot{double(rawX) / level, double(rawY) / level, level};
}

void PutSlot(TrainerSample& s, int slot, const DecodedSlot& d, int shot) {
    s.x[slot] = d.x;
    s.y[slot] = d.y;
    s.level[slot] = d.level;
    s.shot[slot] = shot;
}

void ClearSlot(TrainerSample& s, int slot) { PutSlot(s, slot, DecodedSlot{kNoData, kNoData, 10}, 0); }

namespace {

void CopySlot(TrainerSample& s, int to, int from) {
    s.x[to] = s.x[from];
    s.y[to] = s.y[from];
    s.level[to] = s.level[from];
    s.shot[to] = s.shot[from];
}

void WriteAck(ByteChannel& line, uint8_t address, uint8_t which) {
    const uint8_t ack[2] = {uint8_t(kChannel2Code + address), which};
    line.Write(ack, 2);  // a lost acknowledgement only makes the unit report the shot again
}

// Writes the request one byte at a time and reads the 9-byte reply into f.
int Exchange(ByteChannel& line, std::initializer_list<uint8_t> request, uint8_t* f) {
    for (uint8_t b : request)
        if (!line.WriteByte(b)) return kPollNotWritten;
    return line.Read(f, kFrameSize) < kFrameSize ? kPollNoReply : kPollOk;
}

}  // namespace

int PollBasic(ByteChannel& line, int t, TrainerSample& out) {
    out = TrainerSample{};
    const uint8_t address = uint8_t(t);
    line.Purge();  // a reply that came after its time-out must not pass for this one
    Frame f;
    if (int code = Exchange(line, {uint8_t(kPollCode + address)}, f)) return code;
    if ((f[0] & kSenderMask) != address + 1) return kPollWrongSender;
    if (!ChecksumOk(f)) return kPollChecksum;
    const int shot = (f[0] & kBasicShotBit) ? 1 : 0;
    if (shot) line.WriteByte(kBasicAckCode + address);
    PutSlot(out, 0, DecodeFrame(f, LinkMode::basic), shot);
    out.valid = kValidBasic;
    return kPollOk;
}

int PollExtended(ByteChannel& line, int t, TrainerSample& out) {
    out = TrainerSample{};
    const uint8_t address = uint8_t(t + 1);
    line.Purge();
    Frame f;
    if (int code = Exchange(line, {uint8_t(kPollCode + address)}, f)) return code;
    if ((f[0] & kSenderMask) != address + 1 || !(f[0] & kExtendedHeaderBit)) return kPollWrongSender;
    if (!ChecksumOk(f)) return kPollChecksum;
    const int shot = (f[0] & kExtendedShotBit) ? 1 : 0;
    if (shot) WriteAck(line, address, kAckChannel1);
    PutSlot(out, 0, DecodeFrame(f, LinkMode::extended), shot);
    CopySlot(out, 1, 0);
    ClearSlot(out, 2);
    out.valid = kValidExtended;
    return kPollOk;
}

namespace {

// After a request that got no (or only part of an) answer in time, its reply may still be on
// its way: it is read and thrown away until the line has been quiet for a byte's time-out, so
// that it cannot pass for the answer to the next request. Bounded, so a babbling line costs
// a few milliseconds, not the reader.
void DrainUntilQuiet(ByteChannel& line) {
    constexpr int kMaxDrainedBytes = 64;
    uint8_t b;
    for (int i = 0; i < kMaxDrainedBytes && line.Read(&b, 1) == 1; ++i) {
    }
    line.Purge();
}

}  // namespace

int PollDual(ByteChannel& line, int t, TrainerSample& out) {
    out = TrainerSample{};
    const uint8_t address = uint8_t(t + 1);
    // Both channels answer from the same address and look alike, so each step takes only the
    // answer to its own request: input is discarded before it, the sender and header are
    // checked as in the extended poll, and a step that timed out leaves the line to go quiet.
    // A late or damaged frame then costs the poll, never a shot for the wrong channel.
    Frame frames[2];
    for (int channel = 1; channel <= 2; ++channel) {
        uint8_t* f = frames[channel - 1];
        line.Purge();
        const int code = channel == 1 ? Exchange(line, {uint8_t(kPollCode + address)}, f)
                                      : Exchange(line, {uint8_t(kChannel2Code + address), kChannel2Poll}, f);
        if (code == kPollNoReply) DrainUntilQuiet(line);
        if (code) return code;
        if ((f[0] & kSenderMask) != address + 1 || !(f[0] & kExtendedHeaderBit)) return kPollWrongSender;
        if (!ChecksumOk(f)) return kPollChecksum;
    }
    // Shots are acknowledged only once both answers are good: a unit reports an
    // unacknowledged shot again, so a dropped poll loses nothing.
    for (int channel = 1; channel <= 2; ++channel) {
        const uint8_t* f = frames[channel - 1];
        const int shot = (f[0] & kExtendedShotBit) ? 1 : 0;
        if (shot) WriteAck(line, address, channel == 1 ? kAckChannel1 : kAckChannel2);
        PutSlot(out, channel, DecodeFrame(f, LinkMode::dual), shot);
    }
    CopySlot(out, 0, 1);
    out.valid = kValidExtended;
    return kPollOk;
}

int PollTarget(ByteChannel& line, LinkMode mode, int t, TrainerSample& out) {
    switch (mode) {
        case LinkMode::basic: return PollBasic(line, t, out);
        case LinkMode::extended: return PollExtended(line, t, out);
        case LinkMode::dual: return PollDual(line, t, out);
    }
    return kPollNoReply;
}

SwitchBytes SwitchingBytes(SwitchCommand command, int t, int linkState) {
    if (t < 0 || t > 4 || linkState < kLinkBasic) return {};
    const uint8_t code = command == SwitchCommand::LightOn    ? kLightOnCode
                         : command == SwitchCommand::LightOff ? kLightOffCode
                                                              : kShotPulseCode;
    const bool extended = linkState > kLinkBasic;
    const int times = extended && command != SwitchCommand::ShotPulse ? 2 : 1;
    return {uint8_t(code + (extended ? t + 1 : t)), times};
}

}  // namespace qorw
