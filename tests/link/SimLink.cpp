/*
 * Builds the fixture for link tests. UnitConfig turns a target list into a simulator
 * configuration. The SimLink constructor maps every COM name except kPort to a missing device,
 * starts the unit on a pseudo-terminal at COM3, then resets link data and settings to port 3. The
 * destructor undoes this in reverse: reader, then port, then simulator. WaitFor polls a predicate
 * against the steady tick clock.
 */
#include "SimLink.h"

#include <gtest/gtest.h>

#include "config/Settings.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "platform/Ticks.h"

namespace qorw::test {

sim::SimConfig UnitConfig(sim::UnitKind kind, const std::string& targets) {
    sim::SimConfig c;
    c.kind = kind;
    std::string error;
    EXPECT_TRUE(sim::ParseTargets(targets, c.targets, &error)) << error;
    return c;
}

SimLink::SimLink(const sim::SimConfig& config, std::unique_ptr<sim::ReadingSource> source)
    : sim(config, std::move(source)) {
    for (int n = 1; n <= 20; ++n)
        if (n != kPort) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
    std::string error;
    EXPECT_TRUE(sim.StartOnPty(home.File("Ports/COM3"), &error)) << error;
    ResetLinkData();
    g_settings = DefaultSettings();
    g_settings.SerialPort = kPort;
    g_settings.RoundGun = 1;
}

SimLink::~SimLink() {
    StopReader();
    ClosePort();
    sim.Stop();
}

bool WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    const uint32_t start = SteadyTicks();
    while (!pred()) {
        // The elapsed time is an unsigned difference from the 32-bit start tick, compared against
        // the timeout.
        if (SteadyTicks() - start > uint32_t(timeoutMs)) return false;
        SleepMs(1);
    }
    return true;
}

}  // namespace qorw::test
