#pragma once
// The bytes of the trainer protocol, free of any port: the checksum, the decoding of a 9-byte
// data frame into a sample slot, the three polls with their acknowledgements, and the bytes of
// the switching commands. The polls talk to a ByteChannel, which the link implements on the
// serial port and the codec tests on a table of replies.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/TrainerSample.h"

namespace qorw {

constexpr size_t kFrameSize = 9;
using Frame = uint8_t[kFrameSize];

// Request and command codes; the low four bits carry the target address.
enum : uint8_t {
    kPollCode = 0xF0,
    kChannel2Code = 0xD0,  // followed by kChannel2Poll / kAckChannel1 / kAckChannel2
    kBasicAckCode = 0xB0,
    kLightOnCode = 0x90,
    kLightOffCode = 0xA0,
    kShotPulseCode = 0xC0,
};
enum : uint8_t { kChannel2Poll = 0x02, kAckChannel1 = 0x0E, kAckChannel2 = 0x0F };

// Byte 0 of a reply: sender nibble and shot bits.
constexpr uint8_t kSenderMask = 0x0F;
constexpr uint8_t kBasicShotBit = 0x80;
constexpr uint8_t kExtendedHeaderBit = 0x80;
constexpr uint8_t kExtendedShotBit = 0x40;

// Sum of bytes 0..7 modulo 256.
uint8_t FrameChecksum(const uint8_t* frame);
bool ChecksumOk(const uint8_t* frame);

struct DecodedSlot {
    double x = 0, y = 0;
    int level = 10;
};
// X, Y and level of a frame with the level rules of the mode: basic reads the level unsigned
// and makes 0 into 10; extended reads it signed, makes 0 or less into 10 and caps it at 16000;
// dual reads it unsigned and makes 0 and anything above 16000 into 10.
DecodedSlot DecodeFrame(const uint8_t* frame, LinkMode mode);
// Writes the decoded values and the shot flag into one slot of a sample.
void PutSlot(TrainerSample& s, int slot, const DecodedSlot& d, int shot);
// Marks a slot as holding no data.
void ClearSlot(TrainerSample& s, int slot);

// What a poll needs from the line. Write makes up to three attempts; Read gives up after
// 1 ms per byte plus 20 ms and returns the count it got.
class ByteChannel {
public:
    virtual ~ByteChannel() = default;
    virtual bool Write(const uint8_t* bytes, size_t size) = 0;
    virtual size_t Read(uint8_t* bytes, size_t size) = 0;
    virtual void Purge() = 0;
    bool WriteByte(uint8_t b) { return Write(&b, 1); }
};

// Results of one poll.
enum PollResult : int {
    kPollOk = 0,
    kPollChecksum = 1,
    kPollNoReply = 2,    // no or short reply
    kPollWrongSender = 3,  // wrong sender nibble, or an extended header without bit 7
    kPollNotWritten = 4,
};

// Polls target index t (0..4) in the given mode and fills the sample; acknowledges a shot
// before returning. basic polls address t, extended and dual address t+1. Every poll first
// discards unread input: one reply that arrives after its time-out would otherwise be read as
// the answer to the next poll, and the next, and every poll after it would fail.
int PollTarget(ByteChannel& line, LinkMode mode, int t, TrainerSample& out);
// The dual poll checks each step's sender and header as the extended poll does, discards input
// before each step, lets the line go quiet after a step that timed out, and acknowledges the
// shots only when both steps passed: a unit that reports a shot until it is acknowledged has
// it counted once, on its channel, however late or damaged the frames around it.
int PollBasic(ByteChannel& line, int t, TrainerSample& out);
int PollExtended(ByteChannel& line, int t, TrainerSample& out);
int PollDual(ByteChannel& line, int t, TrainerSample& out);

// The switching commands of target index t by its link state: state 1 uses address t and sends
// the byte once; states 2 and 3 use address t+1 and send it twice, 1 ms apart; the shot pulse
// goes once in every state. An empty result for a target without a live link.
enum class SwitchCommand { LightOn, LightOff, ShotPulse };
struct SwitchBytes {
    uint8_t byte = 0;
    int times = 0;  // 0, 1 or 2
};
SwitchBytes SwitchingBytes(SwitchCommand command, int t, int linkState);
constexpr int kSwitchRepeatGapMs = 1;

}  // namespace qorw
