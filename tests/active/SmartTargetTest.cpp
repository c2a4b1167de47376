/*
 * Tests CSmartTarget runners as they load, check and play active-target programme files on a fake
 * millisecond clock. Range implements the target switches: it logs each light on, light off and
 * return shot with the time since StartClock, and it keeps the polled timer hosts it gives to
 * runners. A test writes a programme into a temporary home and loads it into a main runner or a
 * per-target runner, which may use SelectFor to keep one target's lines. It then calls StartClock
 * and Start, and RunUntil steps the clock so the test can compare the log, line indices, lit words
 * and messages.
 */
#include <gtest/gtest.h>

#include <set>

#include "active/SmartTarget.h"
#include "active/TargetSwitches.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "support/Recorders.h"
#include "support/TempHome.h"

using namespace qorw;
using qorw::test::TempHome;

namespace {

// One recorded switch: milliseconds since StartClock, target index and kind. The defaulted
// equality lets whole logs be compared with EXPECT_EQ, and the stream operator below prints them
// when a check fails.
struct Switch {
    uint32_t ms;
    int target;
    char what;  // '+' on, '-' off, '*' return shot
    bool operator==(const Switch&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Switch& s) { return o << s.ms << "ms T" << s.target << s.what; }

// Drives runners on a fake clock: one millisecond per step, polling like a shooter thread.
class Range : public TargetSwitches {
public:
    // Makes the fake clock the tick source for as long as the Range lives. It also clears every
    // lit word, so bits set by an earlier test cannot reach this one.
    Range() : use_(&clock_) {
        for (auto& w : g_litWord) w = 0;
    }
    void LightOn(int t) override { log.push_back({Elapsed(), t, '+'}); }
    void LightOff(int t) override { log.push_back({Elapsed(), t, '-'}); }
    void ReturnShot(int t) override { log.push_back({Elapsed(), t, '*'}); }

    // Each runner gets a timer host from this factory. The runner owns the host, and Range keeps
    // only a raw pointer to poll it, so the runner must outlive any later RunUntil call.
    std::unique_ptr<CSmartTarget> Runner(int target, int base = kDefaultTimerBase) {
        return std::make_unique<CSmartTarget>(target, base, *this, [this](TimerHost::Handler h) {
            auto host = std::make_unique<PolledTimerHost>(std::move(h));
            hosts_.push_back(host.get());
            return host;
        });
    }
    void StartClock() { start_ = clock_.Now(); }
    // Unsigned difference. Before StartClock, start_ is 0, so this returns the raw fake-clock
    // time.
    uint32_t Elapsed() { return clock_.Now() - start_; }
    // Advances to `until` ms, polling the runners and firing due timers every millisecond.
    void RunUntil(uint32_t until, std::initializer_list<CSmartTarget*> runners,
                  const std::function<void()>& everyMs = nullptr) {
        // Order within one step: advance, poll runners with the new time, fire due timers, then
        // the callback. The first poll therefore sees 1 ms, never 0.
        while (Elapsed() < until) {
            clock_.Advance(1);
            for (CSmartTarget* r : runners) r->Poll(Elapsed());
            for (PolledTimerHost* h : hosts_) h->Poll();
            if (everyMs) everyMs();
        }
    }
    std::vector<Switch> log;

private:
    FakeClock clock_;
    ScopedTickSource use_;
    uint32_t start_ = 0;
    std::vector<PolledTimerHost*> hosts_;
};

}  // namespace

// Each line's start time is the running total of the waits before it, truncated to whole
// milliseconds. 32.3 s gives 32299, not 32300, and the 0.0005 s wait leaves 36399 unchanged.
TEST(SmartTarget, DelaysAddUpAndTruncateTowardZero) {
    TempHome home;
    home.Write("p.act", "3 32.3\n1 0\n3 4.1\n2 0\n3 0.0005\n10\n");
    Range range;
    auto r = range.Runner(0);
    ASSERT_EQ(r->Load("p"), 1);
    r->Start();
    EXPECT_EQ(r->StartTimes(), (std::vector<uint32_t>{32299, 32299, 36399, 36399, 36399, 36399}));
}

// A wait that is no number of seconds, negative, or longer than any series would run at once:
// the programme is refused with a message naming the line, and nothing of it is kept.
TEST(SmartTarget, AWaitThatIsNoNumberOrPastAnySeriesRefusesTheProgramme) {
    TempHome home;
    test::RecordingMessageSink messages;
    Range range;
    auto r = range.Runner(kMainRunner);
    // Each bad wait must be refused whole, leaving no lines behind, even after the earlier valid
    // programme was loaded.
    for (const char* wait : {"3 nan", "3 inf", "3 -inf", "3 1e308", "3 36000.5", "3 -1.5"}) {
        home.Write("w.act", std::string("1 0\n") + wait + "\n2 0\n");
        EXPECT_EQ(r->Load("w"), 0) << wait;
        EXPECT_EQ(r->Count(), 0) << wait;
    }
    // One message per refused load, naming the file and the one-based line number.
    ASSERT_EQ(messages.Messages().size(), 6u);
    EXPECT_EQ(messages.Messages()[0].text, "Ошибка в программе активных мишеней w: строка 2, неверное время ожидания.");
    // 36000 s is accepted, so the upper limit is inclusive; it becomes 36000000 ms.
    home.Write("w.act", "1 0\n3 36000\n2 0\n");
    ASSERT_EQ(r->Load("w"), 1) << "the longest wait stays";
    r->Start();
    EXPECT_EQ(r->StartTimes(), (std::vector<uint32_t>{0, 36000000, 36000000}));
}

TEST(SmartTarget, ExampleProgrammeLightsThenHoldsOnStop) {
    TempHome home;
    // CRLF line endings and a Cyrillic file name load like plain ones.
    home.Write("Пример.act", "3 2.0\r\n1 0\r\n3 1.5\r\n2 0\r\n10\r\n");
    Range range;
    auto main = range.Runner(kMainRunner);
    ASSERT_EQ(main->Load("Пример"), 1);
    // Timer bases are spaced by five per target, as for targets 1 and 2 below.
    auto t0 = range.Runner(0, kDefaultTimerBase + 5 * 0);
    t0->SelectFor(0, *main);
    range.StartClock();
    t0->Start();
    range.RunUntil(6000, {t0.get()});
    // One command per poll: the delay line is taken at 2000 ms, the light at the next poll.
    EXPECT_EQ(range.log, (std::vector<Switch>{{2001, 0, '+'}, {3501, 0, '-'}}));
    // Index 4 is the "10" line: the runner stays there instead of running past the end.
    EXPECT_EQ(t0->NextIndex(), 4) << "stays on the stop line";
    // After the light-off command, no lit bit is left for target 0.
    EXPECT_EQ(g_litWord[0].load(), 0u);
}

TEST(SmartTarget, ReturnFireEvery300msThenTheFiringBitClears) {
    TempHome home;
    home.Write("f.act", "4 1 3\n10\n");
    qorw::test::RecordingSoundPlayer sounds;
    Range range;
    auto main = range.Runner(kMainRunner);
    main->Load("f");
    auto t1 = range.Runner(1, kDefaultTimerBase + 5);
    t1->SelectFor(1, *main);
    range.StartClock();
    t1->Start();
    uint32_t firingClearedAt = 0;
    range.RunUntil(1500, {t1.get()}, [&] {
        // The first millisecond is skipped because the pending bit is not set yet. The first time
        // the bit reads clear after that is recorded.
        if (!firingClearedAt && range.Elapsed() > 1 && !(g_litWord[1].load() & kLitPulsesPending)) firingClearedAt = range.Elapsed();
    });
    // "4 1 3" gives three return shots 300 ms apart from 20 ms. The pending bit clears at 920, one
    // period after the last shot, and each shot plays the sound.
    EXPECT_EQ(range.log, (std::vector<Switch>{{20, 1, '*'}, {320, 1, '*'}, {620, 1, '*'}}));
    EXPECT_EQ(firingClearedAt, 920u);
    ASSERT_EQ(sounds.Calls().size(), 3u);
    EXPECT_NE(sounds.Calls()[0].path.find("Sounds/Старый_выстрел.wav"), std::string::npos);
}

TEST(SmartTarget, RandomLightingNeverRepeatsATargetAndStaysWithinFive) {
    TempHome home;
    // "5 9 1" asks for more targets than exist, so lighting stays within targets 0 to 4.
    home.Write("r.act", "5 2 1\n");
    home.Write("wide.act", "5 9 1\n");
    for (const char* name : {"r", "wide"}) {
        Range range;
        auto main = range.Runner(kMainRunner);
        main->Load(name);
        range.StartClock();
        main->Start();
        range.RunUntil(60000, {main.get()});
        std::vector<Switch> ons;
        for (const Switch& s : range.log)
            if (s.what == '+') ons.push_back(s);
        ASSERT_EQ(ons.size(), 60u) << name;
        // Each target is lit for 1 s, so 60 s give 60 lights, at 10 ms and then each second.
        EXPECT_EQ(ons[0].ms, 10u) << name << ": first light 10 ms after a leading random command";
        EXPECT_EQ(ons[1].ms, 1010u) << name;
        const int highest = std::string(name) == "r" ? 2 : 4;
        std::set<int> seen;
        for (size_t i = 0; i < ons.size(); ++i) {
            EXPECT_LE(ons[i].target, highest) << name;
            if (i) {
                EXPECT_NE(ons[i].target, ons[i - 1].target) << name << " at " << ons[i].ms;
            }
            seen.insert(ons[i].target);
        }
        EXPECT_EQ(int(seen.size()), highest + 1) << name << ": every target gets its turn";
    }
}

TEST(SmartTarget, SelectForKeepsWhatConcernsTheTarget) {
    TempHome home;
    // SelectFor keeps a target's own lines plus the shared waits and the stop line. The random
    // command stays only with the main runner, and "7 1" is kept by none.
    home.Write("s.act", "1 0\n1 1\n3 1.0\n4 1 2\n2 0\n5 2 1\n7 1\n10\n");
    Range range;
    auto main = range.Runner(kMainRunner);
    main->Load("s");
    auto r1 = range.Runner(1);
    r1->SelectFor(1, *main);
    EXPECT_EQ(r1->Lines(), (std::vector<std::string>{"1 1\n", "3 1.0\n", "4 1 2\n", "10\n"}));
    auto r0 = range.Runner(0);
    r0->SelectFor(0, *main);
    EXPECT_EQ(r0->Lines(), (std::vector<std::string>{"1 0\n", "3 1.0\n", "2 0\n", "10\n"}));
    auto m = range.Runner(kMainRunner);
    m->SelectFor(kMainRunner, *main);
    EXPECT_EQ(m->Lines(), (std::vector<std::string>{"3 1.0\n", "5 2 1\n", "10\n"}));
}

TEST(SmartTarget, UnknownCommandsAndFarTargetsHoldOrSkipSafely) {
    TempHome home;
    // "1 7" names target 8 and "4 9 3" names target 10, both past the last target.
    home.Write("u.act", "1 7\n4 9 3\n1 0\n7 1\n1 1\n");
    Range range;
    auto r = range.Runner(0);
    ASSERT_EQ(r->Load("u"), 1);  // loaded unselected: every line reaches this runner
    range.StartClock();
    r->Start();
    range.RunUntil(100, {r.get()});
    // Start runs "1 7" at once, the polls at 1 and 2 ms run "4 9 3" and "1 0".
    EXPECT_EQ(range.log, (std::vector<Switch>{{2, 0, '+'}})) << "target 8 and 10 skipped, the unknown 7 holds";
    // The unknown "7 1" at index 3 holds the runner there, so "1 1" never runs.
    EXPECT_EQ(r->NextIndex(), 3);
    EXPECT_EQ(r->Describe()[4], "  !нераспознанная команда!");
    // At most the on bit may remain: no pulses or other state were set by the skipped lines.
    for (auto& w : g_litWord) EXPECT_EQ(w.load() & ~kLitOn, 0u);
}

// Known commands with arguments that do not scan, or counts below 1, do nothing and the
// programme goes on; a negative count never wraps into a long burst.
TEST(SmartTarget, UnreadableArgumentsAndCountsBelowOneDoNothingAndAdvance) {
    TempHome home;
    // Lines with missing arguments, a negative target or a negative count: each is stepped over
    // with no shot or sound.
    home.Write("m.act", "1\n4 1\n5 2\n5 -1 1\n5 2 -1\n5 2 1\n");
    home.Write("t.act", "1 x\n4 0 -1\n4 1 0\n1 2\n");
    qorw::test::RecordingSoundPlayer sounds;
    Range range;
    auto main = range.Runner(kMainRunner);
    ASSERT_EQ(main->Load("m"), 1);
    auto r = range.Runner(0);
    ASSERT_EQ(r->Load("t"), 1);
    range.StartClock();
    main->Start();
    r->Start();
    range.RunUntil(2500, {main.get(), r.get()});
    EXPECT_EQ(main->NextIndex(), 6);
    EXPECT_EQ(r->NextIndex(), 4);
    // The target runner reaches its last line at 3 ms; random lighting, the sixth line of the
    // main runner, run at 5 ms, lights its first target a period later.
    ASSERT_GE(range.log.size(), 3u);
    // "1 2" is the fourth line of t, reached at 3 ms because the three bad lines before it each
    // take one poll.
    EXPECT_EQ(range.log[0], (Switch{3, 2, '+'}));
    EXPECT_EQ(range.log[1].ms, 1005u);
    for (const Switch& s : range.log) EXPECT_NE(s.what, '*') << s;
    EXPECT_TRUE(sounds.Calls().empty());
    for (auto& w : g_litWord) EXPECT_EQ(w.load() & kLitPulsesPending, 0u);
}

TEST(SmartTarget, LoadingSplitsLongLinesSkipsBlankOnesAndStopsAt100) {
    TempHome home;
    std::string many;
    // 150 commands separated by blank lines. Blank lines are not counted, and loading stops at 100
    // lines.
    for (int i = 0; i < 150; ++i) many += "1 " + std::to_string(i % 5) + "\n\n";
    home.Write("many.act", many);
    home.Write("long.act", "3 1.5" + std::string(50, ' ') + "\n\b1 0\n2 0");
    test::RecordingMessageSink messages;
    Range range;
    auto r = range.Runner(kMainRunner);
    ASSERT_EQ(r->Load("many"), 1);
    EXPECT_EQ(r->Count(), 100);
    ASSERT_EQ(r->Load("long"), 1);
    // The 55-character line is split after 49 characters, the remainder keeping its newline. The
    // line starting with a backspace does not appear.
    EXPECT_EQ(r->Lines(), (std::vector<std::string>{"3 1.5" + std::string(44, ' '), std::string(6, ' ') + "\n", "2 0"}));
    // A missing file empties the programme and shows one message.
    EXPECT_EQ(r->Load("missing"), 0);
    EXPECT_EQ(r->Count(), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Не найден файл активных мишеней!");
}

TEST(SmartTarget, DescribeInsertRemoveAndSave) {
    TempHome home;
    Range range;
    auto r = range.Runner(kMainRunner);
    // Insert returns the new count. An index below 0 inserts at the front, one past the end
    // appends, and a full programme of 100 refuses.
    EXPECT_EQ(r->Insert(-3, "10"), 1);
    EXPECT_EQ(r->Insert(0, "3 2.0"), 2);
    EXPECT_EQ(r->Insert(1, "4 0 3"), 3);
    EXPECT_EQ(r->Insert(2, "5 4 2"), 4);
    EXPECT_EQ(r->Insert(101, "1 0"), 100);
    // Describe adds a heading line before the programme's own lines.
    EXPECT_EQ(r->Describe(), (std::vector<std::string>{"Начало упражнения", "Через 2.0 сек:",
                                                       "    выстрелы 1 мишени 3 шт",
                                                       "    случайное зажигание мишеней 1-5 на 2 сек.", "Стоп"}));
    r->Remove(0);
    EXPECT_EQ(r->Count(), 4);
    r->Remove(2);
    // Remove(0) dropped "10" and Remove(2) dropped "4 0 3", leaving three lines in order.
    EXPECT_EQ(r->Lines(), (std::vector<std::string>{"3 2.0", "5 4 2", "10"}));
    ASSERT_TRUE(r->Save(home.File("out.act")));
    EXPECT_EQ(home.Read("out.act"), "3 2.0\n5 4 2\n10\n");
    for (int i = 0; i < 100; ++i) r->Insert(0, "10");
    EXPECT_EQ(r->Count(), 100);
    EXPECT_EQ(r->Insert(0, "1 0"), 100) << "a full programme takes nothing";
    EXPECT_EQ(DescribeProgrammeLine("1 2"), "    включить подсветку мишени 3");
    EXPECT_EQ(DescribeProgrammeLine("2 0"), "    выключить подсветку мишени 1");
    EXPECT_EQ(DescribeProgrammeLine("1"), "  !нераспознанная команда!");
}

TEST(SmartTarget, RearmTimerFiresOnceAndStopCancelsIt) {
    TempHome home;
    Range range;
    auto r = range.Runner(2, kDefaultTimerBase + 10);
    std::vector<std::pair<uint32_t, int>> rearmed;
    r->SetRearmHandler([&](int channel) { rearmed.emplace_back(range.Elapsed(), channel); });
    range.StartClock();
    r->StartRearmTimer(1);
    range.RunUntil(500, {r.get()});
    // The re-arm handler is called once, 80 ms after the start, with the channel given.
    EXPECT_EQ(rearmed, (std::vector<std::pair<uint32_t, int>>{{80, 1}}));
    EXPECT_FALSE(r->Timers().IsRunning(110 + 2 * 2 + 1)) << "a re-arm timer fires once";
    r->StartRearmTimer(0);
    // KillRunTimers also cancels a re-arm timer still pending, so no second call arrives.
    r->KillRunTimers();
    range.RunUntil(700, {r.get()});
    EXPECT_EQ(rearmed.size(), 1u);
}
