// The simulated unit answers as each kind of unit does; its options parse strictly.
#include <gtest/gtest.h>

#include "sim/ReadingSource.h"
#include "sim/TrainerSim.h"
#include "sim/TrainerUnit.h"

namespace qorw::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// Passes bytes to the unit one at a time and joins its replies. A two-byte request such as D1 02
// therefore gets its answer only after the second byte.
Bytes Feed(TrainerUnit& u, const Bytes& in) {
    Bytes out;
    for (uint8_t b : in) {
        const Bytes r = u.Receive(b);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// The checksum is the low byte of the sum of the first eight frame bytes. It is compared with byte
// 8.
uint8_t Sum(const Bytes& f) {
    unsigned s = 0;
    for (size_t i = 0; i < 8; ++i) s += f[i];
    return uint8_t(s);
}

TEST(TrainerUnit, AnswersAtTheAddressesOfItsKind) {
    struct Case {
        UnitKind kind;
        Bytes request;
        int replyBytes;
        uint8_t header;  // when replyBytes == 9
    };
    // A basic unit answers F0 with header 01 and F4 with 05, and stays silent for F5 and D
    // commands. An extendedOne unit ignores F0 but answers F1 with 82 and F5 with 86.
    const Case cases[] = {
        {UnitKind::basic, {0xF0}, 9, 0x01},        {UnitKind::basic, {0xF4}, 9, 0x05},
        {UnitKind::basic, {0xF5}, 0, 0},           {UnitKind::basic, {0xD1, 0x02}, 0, 0},
        {UnitKind::extendedOne, {0xF0}, 0, 0},     {UnitKind::extendedOne, {0xF1}, 9, 0x82},
        {UnitKind::extendedOne, {0xF5}, 9, 0x86},  {UnitKind::extendedOne, {0xD1, 0x02}, 9, 0x82},
        {UnitKind::extendedTwo, {0xD5, 0x02}, 9, 0x86}, {UnitKind::extendedTwo, {0xD0, 0x02}, 0, 0},
        {UnitKind::extendedTwo, {0xD1, 0x0E}, 0, 0},
    };
    for (const Case& c : cases) {
        // All five targets are connected, so any silence comes from the command itself and not
        // from a missing target.
        TrainerUnit u(c.kind, {true, true, true, true, true});
        const Bytes reply = Feed(u, c.request);
        ASSERT_EQ(int(reply.size()), c.replyBytes) << int(c.kind) << " " << int(c.request[0]);
        if (c.replyBytes) {
            EXPECT_EQ(reply[0], c.header);
            EXPECT_EQ(reply[8], Sum(reply));
        }
    }
}

TEST(TrainerUnit, Channel2OfAOneChannelUnitCarriesNoDataAndOfATwoChannelUnitItsReading) {
    TrainerUnit one(UnitKind::extendedOne, {true, false, false, false, false});
    one.SetReading(1, 2, Reading{1, 2, 3});
    const Bytes a = Feed(one, {0xD1, 0x02});
    ASSERT_EQ(a.size(), 9u);
    // The seven data bytes are all 0x7B, whatever reading was set.
    EXPECT_EQ(Bytes(a.begin() + 1, a.begin() + 8), Bytes(7, 0x7B));

    TrainerUnit two(UnitKind::extendedTwo, {true, false, false, false, false});
    two.SetReading(1, 2, Reading{-200, 300, 4000});
    // A two-channel unit returns exactly the frame MakeFrame builds from the reading, with header
    // 0x82.
    EXPECT_EQ(Feed(two, {0xD1, 0x02}), TrainerUnit::MakeFrame(0x82, 0, Reading{-200, 300, 4000}));
}

TEST(TrainerUnit, ShotFlagsStayUntilAcknowledgedAndCommandsAreCounted) {
    TrainerUnit basic(UnitKind::basic, {true, true, false, false, false});
    basic.RaiseShot(2, 1);
    // On a basic unit the shot flag is the 0x80 bit, so target 2's header 02 becomes 82.
    EXPECT_EQ(Feed(basic, {0xF1})[0], 0x82);
    EXPECT_EQ(Feed(basic, {0xF1})[0], 0x82) << "not yet acknowledged";
    // Low nibble 1 addresses target 2: B1 acknowledges its shot, each C1 counts one pulse and A1
    // one light switch. After this, target 2 is unlit while target 1 stays lit.
    Feed(basic, {0xB1, 0x90, 0xC1, 0xC1, 0xA1});
    EXPECT_EQ(Feed(basic, {0xF1})[0], 0x02);
    EXPECT_EQ(basic.Acks(2, 1), 1);
    EXPECT_EQ(basic.Pulses(2), 2);
    EXPECT_EQ(basic.LightSwitches(2), 1);
    EXPECT_TRUE(basic.Lit(1));
    EXPECT_FALSE(basic.Lit(2));

    TrainerUnit ext(UnitKind::extendedTwo, {true, false, false, false, false});
    ext.RaiseShot(1, 1);
    ext.RaiseShot(1, 2);
    // On an extended unit the shot flag is the 0x40 bit, so the header becomes C2.
    EXPECT_EQ(Feed(ext, {0xF1})[0], 0xC2);
    Feed(ext, {0xD1, 0x0F});  // channel 2 only
    EXPECT_EQ(Feed(ext, {0xD1, 0x02})[0], 0x82);
    EXPECT_EQ(Feed(ext, {0xF1})[0], 0xC2);
    Feed(ext, {0xD1, 0x0E, 0xB1});  // 0xB1 means nothing to an extended unit
    // D1 0E acknowledged channel 1, clearing its flag, so C2 falls back to 82.
    EXPECT_EQ(Feed(ext, {0xF1})[0], 0x82);
    EXPECT_EQ(ext.Acks(1, 1), 1);
    EXPECT_EQ(ext.Acks(1, 2), 1);

    // A unit that reports a shot once: the next reply of that channel only, acknowledged or not.
    TrainerUnit once(UnitKind::extendedTwo, {true, false, false, false, false});
    once.SetShotReport(ShotReport::once);
    once.RaiseShot(1, 2);
    EXPECT_EQ(Feed(once, {0xF1})[0], 0x82) << "channel 1 has no shot";
    EXPECT_EQ(Feed(once, {0xD1, 0x02})[0], 0xC2);
    EXPECT_EQ(Feed(once, {0xD1, 0x02})[0], 0x82) << "said once";
}

TEST(SimOptions, ParseStrictly) {
    FaultRates f;
    std::string error;
    EXPECT_TRUE(ParseFaults("checksum=0.1,sender=0.2,silence=0.05,garbage=0.01,short=0.02,late=0.03", f, &error));
    EXPECT_DOUBLE_EQ(f.sender, 0.2);
    EXPECT_DOUBLE_EQ(f.late, 0.03);
    // Refused: a name without a value, a rate above 1, an unknown name, rates that together exceed
    // 1, and a value that is not a number.
    for (const char* bad : {"checksum", "checksum=2", "noise=0.1", "checksum=0.7,silence=0.7", "sender=x"})
        EXPECT_FALSE(ParseFaults(bad, f, &error)) << bad;

    std::array<bool, 5> targets{};
    EXPECT_TRUE(ParseTargets("1,3,5", targets, &error));
    EXPECT_EQ(targets, (std::array<bool, 5>{true, false, true, false, true}));
    // Refused: an empty list, numbers outside 1 to 5, an empty item, and a multi-digit number.
    for (const char* bad : {"", "0", "6", "1,,2", "12"}) EXPECT_FALSE(ParseTargets(bad, targets, &error)) << bad;

    ScriptSource script;
    // Comment lines and blank lines are skipped, and lines are sorted by time.
    EXPECT_TRUE(script.Parse("# time target channel x y level\n\n500 2 1 -10 20 3000 shot\n100 1 2 5 5 4000\n", &error));
    ASSERT_EQ(script.Lines().size(), 2u);
    EXPECT_EQ(script.Lines()[0].ms, 100u);  // in time order
    EXPECT_TRUE(script.Lines()[1].shot);
    // Each case breaks one field: target 6, channel 3, an x of 40000, an unknown trailing word, or
    // no numbers at all. The error names the failing line.
    for (const char* bad : {"100 6 1 0 0 1\n", "100 1 3 0 0 1\n", "100 1 1 40000 0 1\n", "100 1 1 0 0 1 bang\n", "x\n"}) {
        EXPECT_FALSE(script.Parse(bad, &error)) << bad;
        EXPECT_NE(error.find("строка 1"), std::string::npos);
    }
}

TEST(SimSources, ScriptAndSyntheticShootersDriveTheUnit) {
    TrainerUnit u(UnitKind::basic, {true, true, false, false, false});
    ScriptSource script;
    ASSERT_TRUE(script.Parse("0 1 1 10 20 3000\n200 1 1 30 40 3100 shot\n", nullptr));
    // At 100 ms only the 0 ms line is due, so the shot at 200 ms is not yet raised.
    script.Update(u, 100);
    EXPECT_EQ(u.GetReading(1, 1).x, 10);
    EXPECT_FALSE(u.ShotPending(1, 1));
    script.Update(u, 250);
    EXPECT_EQ(u.GetReading(1, 1).level, 3100);
    EXPECT_TRUE(u.ShotPending(1, 1));

    TrainerUnit v(UnitKind::basic, {true, true, false, false, false});
    SyntheticShooters shooters(UnitKind::basic, {true, true, false, false, false});
    int shots = 0;
    // Runs 30 simulated seconds in 10 ms steps. Each shot is acknowledged with B1 so that the next
    // one can be seen.
    for (uint32_t ms = 0; ms < 30000; ms += 10) {
        shooters.Update(v, ms);
        const Reading r = v.GetReading(2, 1);
        ASSERT_GT(r.level, 1200) << "inside the good range of a basic unit";
        ASSERT_LT(r.level, 6400);
        ASSERT_LT(std::abs(double(r.x) / r.level), 1.0);
        if (v.ShotPending(2, 1)) {
            ++shots;
            Feed(v, {0xB1});
        }
    }
    EXPECT_GE(shots, 5);  // one every 3 to 6 seconds
    EXPECT_LE(shots, 10);
}

}  // namespace
}  // namespace qorw::sim
