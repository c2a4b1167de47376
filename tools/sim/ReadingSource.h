#pragma once
// Where a simulated unit's readings come from: synthetic shooters, or a script of timed samples.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sim/TrainerUnit.h"

namespace qorw::sim {

class ReadingSource {
public:
    virtual ~ReadingSource() = default;
    // Brings the unit's readings and shots up to msSinceStart.
    virtual void Update(TrainerUnit& unit, uint32_t msSinceStart) = 0;
};

// One shooter per connected target and channel: a hold that wanders slowly and trembles around
// an aim point, a level inside the good range of the unit's kind, and a shot every 3 to 6
// seconds followed by a small jerk of the weapon.
class SyntheticShooters : public ReadingSource {
public:
    SyntheticShooters(UnitKind kind, std::array<bool, 5> present, uint32_t randomStart = 20240601u);
    void Update(TrainerUnit& unit, uint32_t msSinceStart) override;

private:
    struct Shooter {
        int target = 0, channel = 0;
        double aimX = 0, aimY = 0, phase1 = 0, phase2 = 0;
        double skill = 1;  // scales the hold, the tremble and the jerk
        double jerkX = 0, jerkY = 0;
        uint32_t nextShotMs = 0, lastShotMs = 0;
        bool fired = false;
    };
    std::vector<Shooter> shooters_;
    std::mt19937 random_;
    double baseLevel_;
};

// Lines "TIME_MS TARGET CHANNEL X Y LEVEL [shot]": from TIME_MS on, the channel reads X, Y and
// LEVEL (raw signed X and Y, unsigned level); "shot" raises the shot flag at that moment.
// Blank lines and lines starting with '#' are skipped.
class ScriptSource : public ReadingSource {
public:
    struct Line {
        uint32_t ms = 0;
        int target = 1, channel = 1;
        Reading reading;
        bool shot = false;
    };
    // False with a message naming the line when the text does not parse.
    bool Parse(const std::string& text, std::string* error);
    void Update(TrainerUnit& unit, uint32_t msSinceStart) override;
    const std::vector<Line>& Lines() const { return lines_; }

private:
    std::vector<Line> lines_;
    size_t next_ = 0;
};

// Test control: the readings stay as set on the unit.
class FixedSource : public ReadingSource {
public:
    void Update(TrainerUnit&, uint32_t) override {}
};

}  // namespace qorw::sim
