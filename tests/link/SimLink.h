#pragma once
// A program folder whose COM3 is a simulated trainer unit on a pseudo-terminal, with the
// link data as at program start. COM1..COM20 are mapped to nothing, so whatever serial
// devices the machine has stay out of the tests.
#include <functional>
#include <string>

#include "sim/TrainerSim.h"
#include "support/Recorders.h"
#include "support/TempHome.h"

namespace qorw::test {

sim::SimConfig UnitConfig(sim::UnitKind kind, const std::string& targets = "1,2,3,4,5");

class SimLink {
public:
    static constexpr int kPort = 3;
    explicit SimLink(const sim::SimConfig& config, std::unique_ptr<sim::ReadingSource> source = nullptr);
    ~SimLink();

    TempHome home;
    RecordingMessageSink messages;
    sim::TrainerSim sim;
};

// Polls pred every millisecond until it holds; false after timeoutMs (a generous bound, never
// a timing assertion).
bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 15000);

}  // namespace qorw::test
