// Waiting for a lost trainer to come back: what counts as a device that is back, and the watch
// that tells it once, when the simulator is linked again where the old one was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <functional>

#include "SimLink.h"
#include "link/LinkPort.h"
#include "link/LinkReturn.h"

namespace qorw {
namespace {

using sim::TrainerSim;
using sim::UnitKind;
using test::SimLink;
using test::UnitConfig;
using test::WaitFor;

TEST(LinkReturn, ADeviceIsBackWhenThisProgramCouldOpenItNow) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    link.home.Write("plain", "not a device\n");
    const std::string pty = link.sim.SlavePath();
    const int holder = ::open(pty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    const struct Case {
        const char* what;
        std::string device;
        bool back;
    } cases[] = {
        {"nothing there", link.home.File("Ports/COM9"), false},
        {"a regular file", link.home.File("plain"), false},
        {"held by another program", pty, false},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceCanBeOpened(c.device), c.back) << c.what;
    ::close(holder);
    EXPECT_TRUE(DeviceCanBeOpened(pty)) << "let go by the other program";
    EXPECT_TRUE(DeviceCanBeOpened(ComDevicePath(SimLink::kPort))) << "through the port map";
}

// A watch on COM3 started while the unit is away tells nothing over a few looks (away checks
// what those looks did); once bringBack has run it tells once and ends.
void ExpectToldOnceItIsBack(const std::function<void()>& away, const std::function<void()>& bringBack) {
    std::atomic<int> told{0};
    DeviceReturnWatch watch;
    watch.Start(SimLink::kPort, [&] { ++told; }, 0, 5);
    ASSERT_TRUE(WaitFor([&] { return watch.Looks() >= 3; }));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(watch.Watching());
    away();

    bringBack();
    ASSERT_TRUE(WaitFor([&] { return told > 0; }));
    EXPECT_TRUE(WaitFor([&] { return !watch.Watching(); })) << "the watch ends once it has told";
    EXPECT_EQ(told, 1);
    watch.Stop();
}

TEST(LinkReturn, TheWatchTellsOnceWhenTheSameNameLeadsToADeviceAgain) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    link.sim.Stop();  // the line is gone: Ports/COM3 leads nowhere
    TrainerSim again(UnitConfig(UnitKind::basic, "1"));
    ExpectToldOnceItIsBack([] {}, [&] {
        std::string error;
        ASSERT_TRUE(again.StartOnPty(link.home.File("Ports/COM3"), &error)) << error;
    });
    again.Stop();
}

TEST(LinkReturn, TheWatchTellsOnlyOnceTheUnitOnTheDeviceAnswers) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    const auto silence = [&](bool silent) {
        link.sim.WithUnit([silent](sim::TrainerUnit& u) {
            for (int t = 1; t <= 5; ++t) u.SetSilent(t, silent);
        });
    };
    silence(true);  // the device is there, the unit is still starting up
    ExpectToldOnceItIsBack([&] { EXPECT_FALSE(link.sim.Received().empty()) << "each look polls the unit"; },
                           [&] { silence(false); });
    EXPECT_FALSE(PortIsOpen()) << "the look uses a port of its own and closes it";
    EXPECT_TRUE(DeviceCanBeOpened(ComDevicePath(SimLink::kPort))) << "and lets it go";
}

TEST(LinkReturn, AWatchThatIsStoppedTellsNothing) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    std::atomic<int> told{0};
    DeviceReturnWatch watch;
    watch.Start(SimLink::kPort, [&] { ++told; }, 60000);  // the first look would be a minute away
    watch.Stop();
    EXPECT_FALSE(watch.Watching());
    EXPECT_EQ(told, 0);
    EXPECT_EQ(watch.Looks(), 0);
}

}  // namespace
}  // namespace qorw
