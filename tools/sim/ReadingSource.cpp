/*
 * Two sources of simulated trainer readings feed a TrainerUnit through Update(unit, ms).
 * SyntheticShooters draws a swaying aim, a noisy signal level and periodic shots for each present
 * target and channel, all from one seeded random engine. ScriptSource replays lines parsed from
 * text in time order. Both set readings and raise shots on the unit. ScriptSource must be parsed
 * before Update, and it delivers each line once as ms passes its time, so callers pass ms that
 * never decrease: its cursor never moves back.
 */
#include "sim/ReadingSource.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace qorw::sim {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr uint32_t kJerkMs = 150;

// The value is scaled by the level, rounded and clamped to the int16 range. For example, 0.01 at
// level 8000 gives 80, while 5.0 at level 8000 would be 40000 and is clamped to 32767.
int16_t ToRaw(double v, double level) {
    return int16_t(std::clamp(std::lround(v * level), -32768L, 32767L));
}
}  // namespace

// Every random draw comes from random_, seeded by randomStart, so the same seed gives the same
// shooters and the same motion.
SyntheticShooters::SyntheticShooters(UnitKind kind, std::array<bool, 5> present, uint32_t randomStart)
    : random_(randomStart), baseLevel_(kind == UnitKind::basic ? 3500.0 : 8000.0) {
    // A raw unit of 0.25 is the sheet's edge with the default zeroing: shooters hold near the
    // centre, each with a skill of their own (1 is a fair shot, 2 a beginner).
    std::uniform_real_distribution<double> skill(0.7, 2.0), phase(0, kTwoPi);
    // The aim point's offset from the centre is drawn from this spread and then multiplied by the
    // shooter's skill, so a higher skill value sits further off.
    std::normal_distribution<double> bias(0.0, 0.02);
    std::uniform_int_distribution<uint32_t> firstShot(2000, 5000);
    // Only an extendedTwo unit gets a second shooter per target.
    const int channels = kind == UnitKind::extendedTwo ? 2 : 1;
    // Targets are numbered 1..5 and read present[0..4].
    for (int t = 1; t <= 5; ++t) {
        if (!present[t - 1]) continue;
        for (int c = 1; c <= channels; ++c) {
            Shooter s;
            s.target = t;
            s.channel = c;
            s.skill = skill(random_);
            s.aimX = bias(random_) * s.skill;
            s.aimY = bias(random_) * s.skill;
            s.phase1 = phase(random_);
            s.phase2 = phase(random_);
            // Each shooter's first shot comes 2000 to 5000 ms into the run.
            s.nextShotMs = firstShot(random_);
            shooters_.push_back(s);
        }
    }
}

void SyntheticShooters::Update(TrainerUnit& unit, uint32_t ms) {
    // The distributions are rebuilt on every call but keep no state of their own; the sequence
    // comes from random_.
    std::normal_distribution<double> tremble(0.0, 0.002), levelNoise(0.0, 60.0);
    std::uniform_real_distribution<double> jerk(-0.03, 0.03);
    std::uniform_int_distribution<uint32_t> nextShot(3000, 6000);
    const double sec = ms / 1000.0;
    for (Shooter& s : shooters_) {
        // While the unit still holds an undelivered shot for this slot, no new one is raised and
        // nextShotMs is left as it is, so the shot fires on a later call.
        if (ms >= s.nextShotMs && !unit.ShotPending(s.target, s.channel)) {
            unit.RaiseShot(s.target, s.channel);
            s.lastShotMs = ms;
            s.fired = true;
            s.jerkX = jerk(random_) * s.skill;
            s.jerkY = std::abs(jerk(random_)) * s.skill;  // the muzzle drops as the trigger is pulled
            s.nextShotMs = ms + nextShot(random_);
        }
        // Both the slow hold and the faster sway scale with skill. A skill of 2.0 gives a hold of
        // 0.06 and a sway of 0.024.
        const double hold = 0.03 * s.skill, sway = 0.012 * s.skill;
        double x = s.aimX + hold * std::sin(kTwoPi * sec / 3.7 + s.phase1) + sway * std::sin(kTwoPi * sec / 1.3 + s.phase2);
        double y = s.aimY + hold * std::cos(kTwoPi * sec / 4.1 + s.phase2) + sway * std::sin(kTwoPi * sec / 1.7 + s.phase1);
        x += tremble(random_) * s.skill;
        y += tremble(random_) * s.skill;
        // The jerk ramps in linearly over kJerkMs. At 75 ms after the shot half of jerkX and jerkY
        // is added; from 150 ms on, only the sway and tremble remain.
        if (s.fired && ms - s.lastShotMs < kJerkMs) {
            const double f = double(ms - s.lastShotMs) / kJerkMs;
            x += s.jerkX * f;
            y += s.jerkY * f;
        }
        // The level swings by 300 around the base, plus noise, and is clamped to 100..16000 so the
        // uint16_t cast below stays in range.
        const double level = std::clamp(baseLevel_ + 300 * std::sin(kTwoPi * sec / 5.0 + s.phase1) + levelNoise(random_),
                                         100.0, 16000.0);
        unit.SetReading(s.target, s.channel, Reading{ToRaw(x, level), ToRaw(y, level), uint16_t(level)});
    }
}

// The earlier lines and the cursor are cleared first, so a second Parse replaces the script rather
// than appending to it.
bool ScriptSource::Parse(const std::string& text, std::string* error) {
    lines_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const size_t start = raw.find_first_not_of(" \t\r");
        // Blank lines and lines starting with # are skipped but still counted, so the number in an
        // error message matches the text line.
        if (start == std::string::npos || raw[start] == '#') continue;
        std::istringstream words(raw);
        long ms, target, channel, x, y, level;
        std::string shot, extra;
        // The first six fields are required. The optional word after them must be "shot", and any
        // seventh word fails the line.
        const bool ok = bool(words >> ms >> target >> channel >> x >> y >> level);
        if (ok) words >> shot >> extra;
        if (!ok || ms < 0 || target < 1 || target > 5 || channel < 1 || channel > 2 || x < -32768 || x > 32767 ||
            y < -32768 || y > 32767 || level < 0 || level > 65535 || (!shot.empty() && shot != "shot") || !extra.empty()) {
            // The message is written only when the caller passed somewhere to put it.
            if (error) *error = "строка " + std::to_string(number) + ": ожидалось ВРЕМЯ_МС МИШЕНЬ КАНАЛ X Y УРОВЕНЬ [shot]";
            return false;
        }
        lines_.push_back(Line{uint32_t(ms), int(target), int(channel), Reading{int16_t(x), int16_t(y), uint16_t(level)},
                              shot == "shot"});
    }
    // The sort is stable, so lines with the same time keep their order from the text.
    std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) { return a.ms < b.ms; });
    return true;
}

void ScriptSource::Update(TrainerUnit& unit, uint32_t ms) {
    // Every line whose time has been reached is delivered in one call. With lines at 0, 10 and 20
    // ms and ms = 15, the first two are sent and next_ becomes 2.
    for (; next_ < lines_.size() && lines_[next_].ms <= ms; ++next_) {
        const Line& l = lines_[next_];
        unit.SetReading(l.target, l.channel, l.reading);
        // The reading is set before the shot is raised, so the shot comes with this line's
        // position.
        if (l.shot) unit.RaiseShot(l.target, l.channel);
    }
}

}  // namespace qorw::sim
