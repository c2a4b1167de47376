// Programmes run against a simulated unit: the lighting bytes on the wire, and qorw-cli act run.
#include <gtest/gtest.h>

#include "active/LinkSwitches.h"
#include "active/SmartTarget.h"
#include "cli/CliRun.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/SimLink.h"
#include "platform/Ticks.h"

using namespace qorw;
using qorw::test::SimLink;
using qorw::test::UnitConfig;

namespace {
// Keeps only bytes from 0x90 up to 0xCF, the range the cases below list, and drops the rest of the
// traffic.
std::vector<uint8_t> SwitchingBytesSeen(const std::vector<uint8_t>& received) {
    std::vector<uint8_t> out;
    for (uint8_t b : received)
        if (b >= 0x90 && b < 0xD0) out.push_back(b);
    return out;
}
}  // namespace

TEST(ProgrammeOnLink, RunnersLightAndFireBackByEachTargetsKind) {
    struct Case {
        sim::UnitKind kind;
        std::vector<uint8_t> wire;
    };
    // "1 0", "4 1 2", "2 0": basic targets are addressed as they are, once; extended ones one
    // address up, lights twice; a return shot always once.
    const Case cases[] = {
        {sim::UnitKind::basic, {0x90, 0xC1, 0xC1, 0xA0}},
        {sim::UnitKind::extendedOne, {0x91, 0x91, 0xC2, 0xC2, 0xA1, 0xA1}},
    };
    for (const Case& c : cases) {
        SimLink link(UnitConfig(c.kind, "1,2"));
        // Detection must succeed first, so the runners address the targets the unit reported.
        ASSERT_EQ(DetectTargets(), 0);
        link.home.Write("p.act", "1 0\n4 1 2\n3 1.0\n2 0\n10\n");
        // Detection traffic is cleared so that only the programme's bytes are compared.
        link.sim.ClearReceived();

        FakeClock clock;
        ScopedTickSource use(&clock);
        LinkSwitches switches;
        std::vector<PolledTimerHost*> hosts;
        // The runners obtain their timer hosts from this maker; keeping the pointers lets the loop
        // poll them by hand.
        auto maker = [&](TimerHost::Handler h) {
            auto host = std::make_unique<PolledTimerHost>(std::move(h));
            hosts.push_back(host.get());
            return host;
        };
        CSmartTarget main(kMainRunner, kDefaultTimerBase, switches, maker);
        ASSERT_EQ(main.Load("p"), 1);
        CSmartTarget t0(0, kDefaultTimerBase, switches, maker), t1(1, kDefaultTimerBase + 5, switches, maker);
        // Both runners take their programme from main, one for target 0 and one for target 1.
        t0.SelectFor(0, main);
        t1.SelectFor(1, main);
        const uint32_t start = clock.Now();
        t0.Start();
        t1.Start();
        // 1500 steps of 1 ms cover the programme's 1.0 s delay with room to spare. Each step feeds
        // both runners the elapsed time, then polls every timer host.
        for (int ms = 0; ms < 1500; ++ms) {
            clock.Advance(1);
            t0.Poll(clock.Now() - start);
            t1.Poll(clock.Now() - start);
            for (PolledTimerHost* h : hosts) h->Poll();
        }
        // Bytes reach the simulated unit as they are sent, so the check waits until enough
        // switching bytes have arrived.
        EXPECT_TRUE(test::WaitFor([&] { return SwitchingBytesSeen(link.sim.Received()).size() >= c.wire.size(); }));
        EXPECT_EQ(SwitchingBytesSeen(link.sim.Received()), c.wire);
        // Target 1 must be dark at the end, after the "2 0" line.
        EXPECT_FALSE(link.sim.WithUnit([](sim::TrainerUnit& u) { return u.Lit(1); })) << "target 1 dark again";
    }
}

TEST(ProgrammeOnLink, ActRunPrintsEveryCommandAndLeavesTheLightsOff) {
    SimLink link(UnitConfig(sim::UnitKind::basic, "1,2,3"));
    link.home.Write("qorw.cfg", "SerialPort = 3\n");
    link.home.Write("Пример.act", "3 2.0\n1 0\n3 1.5\n2 0\n10\n");
    test::CliResult r = test::RunCli("act run Пример --seconds 20 --home " + link.home.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    // All three targets of the unit must be found before the run.
    EXPECT_NE(r.out.find("Найдено мишеней: 3. Статус: O O O _ _"), std::string::npos) << r.out;
    // The light comes on after 2 s and goes off 1.5 s later; the run ends on the stop line,
    // long before the 20 s bound, and then every light is switched off.
    const size_t on = r.out.find("T1  включить"), off = r.out.find("T1  выключить");
    ASSERT_NE(on, std::string::npos) << r.out;
    ASSERT_NE(off, std::string::npos) << r.out;
    EXPECT_LT(on, off);
    // Each output line starts with its time in milliseconds, read back from the start of the line
    // holding the command.
    const double onMs = std::atof(r.out.c_str() + r.out.rfind('\n', on) + 1);
    const double offMs = std::atof(r.out.c_str() + r.out.rfind('\n', off) + 1);
    EXPECT_GE(onMs, 2000.0);
    // 1.5 s less a 10 ms tolerance.
    EXPECT_GE(offMs - onMs, 1490.0);
    EXPECT_NE(r.out.find("T3  выключить"), std::string::npos) << "all lights off at the end";
    for (int t = 1; t <= 3; ++t) EXPECT_FALSE(link.sim.WithUnit([t](sim::TrainerUnit& u) { return u.Lit(t); }));

    // An unknown programme must exit with 1, and a non-numeric --seconds with 2.
    EXPECT_EQ(test::RunCli("act run Нет --home " + link.home.Path()).status, 1);
    EXPECT_EQ(test::RunCli("act run --seconds x Пример --home " + link.home.Path()).status, 2);
}
