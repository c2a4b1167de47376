// The protocol's bytes, checked from tables: checksum, decoding with the level rules of each
// mode, the three polls with their failure codes and acknowledgements, the switching bytes.
#include <gtest/gtest.h>

#include <vector>

#include "link/FrameCodec.h"

namespace qorw {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds a nine-byte frame: header, a zero byte, then X, Y and level as big-endian 16-bit fields,
// then the checksum. Negative coordinates go in as two's complement, so -200 becomes 0xFF 0x38.
Bytes MakeFrame(uint8_t header, int x, int y, unsigned level) {
    Bytes f = {header, 0x00, uint8_t(x >> 8), uint8_t(x), uint8_t(y >> 8), uint8_t(y), uint8_t(level >> 8), uint8_t(level)};
    // The checksum is taken while the vector still holds only the eight payload bytes, so it never
    // covers itself.
    f.push_back(FrameChecksum(f.data()));
    return f;
}
// Index 8 is the checksum byte. XOR with the nonzero 0x5A always changes it, so the frame fails
// its check while the header and fields stay as they were. This needs a full nine-byte frame.
Bytes WithBadSum(Bytes f) {
    f[8] ^= 0x5A;
    return f;
}

TEST(FrameCodec, ChecksumAndDecodingFollowTheModeLevelRules) {
    const Bytes example = {0x01, 0x00, 0x00, 0x10, 0x00, 0x20, 0x01, 0x00};
    // The expected values equal the sum of the bytes: 0x01 + 0x10 + 0x20 + 0x01 = 0x32. Setting
    // header bit 7 adds 0x80, giving 0xB2.
    EXPECT_EQ(FrameChecksum(example.data()), 0x32);
    Bytes shot = example;
    shot[0] = 0x81;
    EXPECT_EQ(FrameChecksum(shot.data()), 0xB2);

    struct Case {
        const char* what;
        int x, y;
        unsigned level;
        LinkMode mode;
        double wantX, wantY;
        int wantLevel;
    };
    // Each decoded coordinate is the raw value divided by the level after the mode's rule. So
    // 16/256 = 0.0625, and 1600 over 20000 capped to 16000 gives 0.1. In dual mode, 100 over 20000
    // replaced by 10 gives 10. Basic keeps any unsigned level but turns 0 into 10, while extended
    // reads the level signed, so 0x8000 is negative and becomes 10.
    const Case cases[] = {
        {"example frame", 16, 32, 256, LinkMode::basic, 0.0625, 0.125, 256},
        {"X 0xFF38 is -200", -200, 0, 100, LinkMode::basic, -2.0, 0.0, 100},
        {"basic level 0 becomes 10", 50, -30, 0, LinkMode::basic, 5.0, -3.0, 10},
        {"basic keeps a level above 16000", 200, 0, 20000, LinkMode::basic, 0.01, 0.0, 20000},
        {"basic reads the level unsigned", 0, 0, 0x9000, LinkMode::basic, 0.0, 0.0, 0x9000},
        {"extended 0x8000 is negative, becomes 10", 100, 0, 0x8000, LinkMode::extended, 10.0, 0.0, 10},
        {"extended level 0 becomes 10", 100, 0, 0, LinkMode::extended, 10.0, 0.0, 10},
        {"extended caps 20000 at 16000", 1600, 3200, 20000, LinkMode::extended, 0.1, 0.2, 16000},
        {"extended keeps 16000", 1600, 0, 16000, LinkMode::extended, 0.1, 0.0, 16000},
        {"dual 20000 becomes 10", 100, 0, 20000, LinkMode::dual, 10.0, 0.0, 10},
        {"dual level 0 becomes 10", 100, 0, 0, LinkMode::dual, 10.0, 0.0, 10},
        {"dual keeps 16000", 1600, 0, 16000, LinkMode::dual, 0.1, 0.0, 16000},
    };
    for (const Case& c : cases) {
        // Every frame uses header 0x01, so the mode passed to DecodeFrame alone decides which
        // level rule applies.
        const Bytes f = MakeFrame(0x01, c.x, c.y, c.level);
        const DecodedSlot d = DecodeFrame(f.data(), c.mode);
        EXPECT_DOUBLE_EQ(d.x, c.wantX) << c.what;
        EXPECT_DOUBLE_EQ(d.y, c.wantY) << c.what;
        EXPECT_EQ(d.level, c.wantLevel) << c.what;
    }
}

// A line that answers from a list of replies and keeps what was written.
class ScriptedLine : public ByteChannel {
public:
    // Read hands out one reply per call, so each entry stands for one burst of bytes on the line.
    // Once the entries run out, Read returns 0, which the polls treat as silence.
    std::vector<Bytes> replies;
    Bytes written;
    int purges = 0;
    // When set, Write reports failure and records nothing, so written stays empty.
    bool writesFail = false;

    bool Write(const uint8_t* b, size_t n) override {
        if (writesFail) return false;
        written.insert(written.end(), b, b + n);
        return true;
    }
    size_t Read(uint8_t* b, size_t n) override {
        if (next_ >= replies.size()) return 0;
        const Bytes& r = replies[next_++];
        // Bytes of a reply past n are dropped, not kept for the next Read.
        const size_t got = std::min(n, r.size());
        std::copy(r.begin(), r.begin() + long(got), b);
        return got;
    }
    // Purge only counts calls and does not discard the queued replies, so a test can check that a
    // purge happened without losing its script.
    void Purge() override { ++purges; }

private:
    size_t next_ = 0;
};

TEST(FrameCodec, PollsReturnTheirCodesAndAcknowledgeShots) {
    struct Case {
        const char* what;
        LinkMode mode;
        int t;
        std::vector<Bytes> replies;
        bool writesFail;
        int code;
        Bytes written;
        double x0;
        int level0, shot0;
    };
    // In basic mode the request is 0xF0+t, and the header's low bits must name sender t+1, with
    // bit 7 marking a shot. Extended and dual modes request with 0xF0+t+1 and expect bit 7 plus
    // sender t+2, with bit 6 marking a shot. Dual then asks for channel 2 with 0xD0+t+1, 0x02.
    // Only after both channels answer does it acknowledge each shot, using 0x0E for channel 1 and
    // 0x0F for channel 2.
    const Case cases[] = {
        {"basic reading", LinkMode::basic, 0, {MakeFrame(0x01, 16, 32, 256)}, false, kPollOk, {0xF0}, 0.0625, 256, 0},
        {"basic shot is acknowledged with 0xB0+t", LinkMode::basic, 2, {MakeFrame(0x83, 16, 32, 256)}, false, kPollOk,
         {0xF2, 0xB2}, 0.0625, 256, 1},
        {"basic sender t instead of t+1", LinkMode::basic, 1, {MakeFrame(0x01, 1, 1, 1)}, false, kPollWrongSender, {0xF1}, 0, 0, 0},
        {"basic sender is checked before the checksum", LinkMode::basic, 1, {WithBadSum(MakeFrame(0x05, 1, 1, 1))}, false,
         kPollWrongSender, {0xF1}, 0, 0, 0},
        {"basic bad checksum", LinkMode::basic, 1, {WithBadSum(MakeFrame(0x02, 1, 1, 1))}, false, kPollChecksum, {0xF1}, 0, 0, 0},
        {"basic short reply", LinkMode::basic, 0, {{0x01, 0x00, 0x00}}, false, kPollNoReply, {0xF0}, 0, 0, 0},
        {"basic silence", LinkMode::basic, 0, {}, false, kPollNoReply, {0xF0}, 0, 0, 0},
        {"request not written", LinkMode::basic, 0, {MakeFrame(0x01, 1, 1, 1)}, true, kPollNotWritten, {}, 0, 0, 0},
        {"extended reading", LinkMode::extended, 0, {MakeFrame(0x82, 800, 0, 8000)}, false, kPollOk, {0xF1}, 0.1, 8000, 0},
        {"extended shot: 0xD0+n, 0x0E", LinkMode::extended, 4, {MakeFrame(0xC6, 800, 0, 8000)}, false, kPollOk,
         {0xF5, 0xD5, 0x0E}, 0.1, 8000, 1},
        {"extended header without bit 7", LinkMode::extended, 0, {MakeFrame(0x02, 1, 1, 1)}, false, kPollWrongSender, {0xF1}, 0, 0, 0},
        {"extended wrong sender", LinkMode::extended, 0, {MakeFrame(0x81, 1, 1, 1)}, false, kPollWrongSender, {0xF1}, 0, 0, 0},
        {"extended bad checksum", LinkMode::extended, 0, {WithBadSum(MakeFrame(0x82, 1, 1, 1))}, false, kPollChecksum, {0xF1}, 0, 0, 0},
        {"dual reads both channels", LinkMode::dual, 1, {MakeFrame(0x83, 300, 0, 3000), MakeFrame(0x83, 600, 0, 3000)}, false,
         kPollOk, {0xF2, 0xD2, 0x02}, 0.1, 3000, 0},
        {"dual acknowledges each channel's shot once both answered", LinkMode::dual, 1,
         {MakeFrame(0xC3, 300, 0, 3000), MakeFrame(0xC3, 600, 0, 3000)}, false, kPollOk, {0xF2, 0xD2, 0x02, 0xD2, 0x0E, 0xD2, 0x0F},
         0.1, 3000, 1},
        {"dual checks the sender of channel 1", LinkMode::dual, 1, {MakeFrame(0x87, 300, 0, 3000), MakeFrame(0x83, 600, 0, 3000)},
         false, kPollWrongSender, {0xF2}, 0, 0, 0},
        {"dual checks the sender of channel 2", LinkMode::dual, 1, {MakeFrame(0x83, 300, 0, 3000), MakeFrame(0xC2, 600, 0, 3000)},
         false, kPollWrongSender, {0xF2, 0xD2, 0x02}, 0, 0, 0},
        {"dual header without bit 7", LinkMode::dual, 1, {MakeFrame(0x03, 300, 0, 3000), MakeFrame(0x83, 600, 0, 3000)}, false,
         kPollWrongSender, {0xF2}, 0, 0, 0},
        {"dual: channel 1's shot waits unacknowledged when channel 2 fails", LinkMode::dual, 1,
         {MakeFrame(0xC3, 300, 0, 3000), WithBadSum(MakeFrame(0x83, 1, 1, 1))}, false, kPollChecksum, {0xF2, 0xD2, 0x02}, 0, 0, 0},
        {"dual fails whole when channel 2 is short", LinkMode::dual, 1, {MakeFrame(0x83, 300, 0, 3000), {0x83}}, false,
         kPollNoReply, {0xF2, 0xD2, 0x02}, 0, 0, 0},
        {"dual fails whole on a bad channel-2 checksum", LinkMode::dual, 1,
         {MakeFrame(0x83, 300, 0, 3000), WithBadSum(MakeFrame(0x83, 1, 1, 1))}, false, kPollChecksum, {0xF2, 0xD2, 0x02}, 0, 0, 0},
    };
    // Each case gets a fresh line and sample, so replies, writes and purge counts never carry over
    // from one case to the next.
    for (const Case& c : cases) {
        ScriptedLine line;
        line.replies = c.replies;
        line.writesFail = c.writesFail;
        TrainerSample s;
        EXPECT_EQ(PollTarget(line, c.mode, c.t, s), c.code) << c.what;
        EXPECT_EQ(line.written, c.written) << c.what;
        EXPECT_GE(line.purges, 1) << c.what << ": stale input is discarded before every poll";
        // The sample is compared only when the poll succeeded. Dual is expected to set
        // kValidExtended, just as extended does.
        if (c.code != kPollOk) continue;
        EXPECT_DOUBLE_EQ(s.x[0], c.x0) << c.what;
        EXPECT_EQ(s.level[0], c.level0) << c.what;
        EXPECT_EQ(s.shot[0], c.shot0) << c.what;
        EXPECT_EQ(s.valid, c.mode == LinkMode::basic ? kValidBasic : kValidExtended) << c.what;
    }
}

TEST(FrameCodec, PollsFillTheChannelSlotsOfTheirMode) {
    ScriptedLine ext;
    ext.replies = {MakeFrame(0xC2, 800, -1600, 8000)};
    TrainerSample e;
    // Header 0xC2 at t=0 carries bit 7, sender 2 and the shot bit, and 800/8000 = 0.1 and
    // -1600/8000 = -0.2.
    ASSERT_EQ(PollExtended(ext, 0, e), kPollOk);
    EXPECT_DOUBLE_EQ(e.x[1], 0.1);  // slot 1 copies slot 0
    EXPECT_DOUBLE_EQ(e.y[1], -0.2);
    EXPECT_EQ(e.shot[1], 1);
    EXPECT_DOUBLE_EQ(e.x[2], kNoData);  // slot 2 holds no data
    EXPECT_DOUBLE_EQ(e.y[2], kNoData);
    EXPECT_EQ(e.level[2], 10);
    EXPECT_EQ(e.shot[2], 0);

    ScriptedLine dual;
    // Channel 1 gives 300/3000 = 0.1. Channel 2's level of 20000 becomes 10 in dual mode, so -600
    // and 900 decode to -60 and 90.
    dual.replies = {MakeFrame(0x82, 300, 0, 3000), MakeFrame(0xC2, -600, 900, 20000)};
    TrainerSample d;
    ASSERT_EQ(PollDual(dual, 0, d), kPollOk);
    EXPECT_EQ(dual.purges, 2) << "input is discarded before each step";
    EXPECT_DOUBLE_EQ(d.x[0], 0.1);  // slot 0 copies channel 1
    EXPECT_DOUBLE_EQ(d.x[1], 0.1);
    EXPECT_EQ(d.shot[1], 0);
    EXPECT_DOUBLE_EQ(d.x[2], -60.0);  // level 20000 becomes 10 in dual mode
    EXPECT_DOUBLE_EQ(d.y[2], 90.0);
    EXPECT_EQ(d.shot[2], 1);
}

// A step that timed out may still get its answer after the time-out: the dual poll waits for the
// line to go quiet, so that frame cannot pass for the next request's answer.
TEST(FrameCodec, ADualStepThatTimedOutLeavesTheLineToGoQuiet) {
    ScriptedLine line;
    // The first Read yields only two bytes, so the channel-1 step times out short. The three
    // remaining entries are the late rest, which the poll must drain until Read returns 0.
    line.replies = {{0xC3, 0x00}, {0x83}, {0x00}, {0x10}};  // part of a frame, then its late rest
    TrainerSample s;
    EXPECT_EQ(PollDual(line, 1, s), kPollNoReply);
    EXPECT_EQ(line.written, (Bytes{0xF2})) << "no acknowledgement, no channel-2 request";
    EXPECT_EQ(line.purges, 2) << "purged before the step and after the quiet";
    uint8_t b;
    EXPECT_EQ(line.Read(&b, 1), 0u) << "the late bytes were read and dropped";
}

TEST(FrameCodec, SwitchingBytesFollowTheTargetsLinkState) {
    struct Case {
        SwitchCommand command;
        int t, state;
        uint8_t byte;
        int times;
    };
    // Basic units address target t directly, while extended ones address t+1. Light on is 0x90
    // plus the address, off is 0xA0 plus the address, and the shot pulse is 0xC0 plus the address.
    // Extended sends the light commands twice but the pulse only once.
    const Case cases[] = {
        {SwitchCommand::LightOn, 0, kLinkBasic, 0x90, 1},          // target 1 of a basic unit: address 0
        {SwitchCommand::LightOff, 4, kLinkBasic, 0xA4, 1},
        {SwitchCommand::ShotPulse, 2, kLinkBasic, 0xC2, 1},
        {SwitchCommand::LightOn, 0, kLinkExtendedOne, 0x91, 2},    // extended: address n, twice
        {SwitchCommand::LightOff, 4, kLinkExtendedTwo, 0xA5, 2},
        {SwitchCommand::ShotPulse, 2, kLinkExtendedTwo, 0xC3, 1},  // the pulse goes once
        {SwitchCommand::LightOn, 1, kLinkNoReply, 0, 0},           // no live link: nothing
        {SwitchCommand::LightOn, 1, kLinkUnknown, 0, 0},
    };
    for (const Case& c : cases) {
        const SwitchBytes b = SwitchingBytes(c.command, c.t, c.state);
        EXPECT_EQ(b.times, c.times) << "target " << c.t << " state " << c.state;
        // With times 0 nothing is sent, so the byte is left unchecked.
        if (c.times) {
            EXPECT_EQ(b.byte, c.byte) << "target " << c.t << " state " << c.state;
        }
    }
}

}  // namespace
}  // namespace qorw
