// qorw-cli zero against the simulated unit, run as a technician runs it: the shots it prints,
// the record it computes and appends, and the series it refuses to store.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <future>

#include "cli/CliRun.h"
#include "link/SimLink.h"
#include "zeroing/ZeroingSession.h"

namespace qorw {
namespace {

using sim::Reading;
using sim::TrainerUnit;
using sim::UnitKind;
using test::CliResult;
using test::RunCli;
using test::SimLink;
using test::UnitConfig;
using test::WaitFor;

struct CliRange {
    explicit CliRange(UnitKind kind, const std::string& targets) : link(UnitConfig(kind, targets)) {
        link.home.Write("qorw.cfg", "SerialPort = 3\nRoundGun = 0\n");  // no smoothing: the lines show the readings
    }
    std::future<CliResult> Start(const std::string& args) {
        const std::string line = args + " --home " + link.home.Path();
        return std::async(std::launch::async, [line] { return RunCli(line); });
    }
    bool Lit(int target) { return link.sim.WithUnit([&](TrainerUnit& u) { return u.Lit(target); }); }
    // Holds the reading until the target has been polled with it, then fires.
    void Fire(int target, int channel, Reading r) {
        const int acks = link.sim.WithUnit([&](TrainerUnit& u) { return u.Acks(target, channel); });
        link.sim.WithUnit([&](TrainerUnit& u) { u.SetReading(target, channel, r); });
        const int polls = link.sim.WithUnit([&](TrainerUnit& u) { return u.Polls(target); });
        EXPECT_TRUE(WaitFor([&] { return link.sim.WithUnit([&](TrainerUnit& u) { return u.Polls(target); }) >= polls + 3; }));
        link.sim.WithUnit([&](TrainerUnit& u) { u.RaiseShot(target, channel); });
        EXPECT_TRUE(WaitFor([&] { return link.sim.WithUnit([&](TrainerUnit& u) { return u.Acks(target, channel); }) > acks; }));
    }
    SimLink link;
};

ZeroingCoeffs Record(double offsetX, double offsetY, double scaleLeft = 4) {
    ZeroingCoeffs c;
    c.offsetX = offsetX;
    c.offsetY = offsetY;
    c.scaleLeft = scaleLeft;
    return c;
}

TEST(CliZero, CentreByShotCountThenLeftEdgeByEnterAppendToTheNamedFile) {
    CliRange range(UnitKind::basic, "1,2");
    range.link.home.Write("Тир.pr", ":1  9.00000\n");

    auto run = range.Start("zero --target 2 --direction centre --shots 2 --save Тир");
    ASSERT_TRUE(WaitFor([&] { return range.Lit(2); }));
    range.Fire(2, 1, Reading{40, 0, 4000});
    range.Fire(2, 1, Reading{120, -40, 4000});
    CliResult r = run.get();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("выстрел 1: x=0.0100 y=0.0000 level=4000\nвыстрел 2: x=0.0300 y=-0.0100 level=4000\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(CoefficientText(Record(-2, 0.5)) + "\n"), std::string::npos) << r.out;
    EXPECT_FALSE(range.Lit(2)) << "the light is off again";
    const std::string centre = ":1  9.00000\n" + FormatZeroingRecord(2, Record(-2, 0.5));
    EXPECT_EQ(range.link.home.Read("Тир.pr"), centre);

    // The edge series reads the centre from the file it will append to, and ends on Enter.
    const std::string fifo = range.link.home.File("enter");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    run = range.Start("zero --target 2 --direction left --save Тир.pr < " + fifo);
    const int input = open(fifo.c_str(), O_WRONLY);  // waits for the shell to open its end
    ASSERT_GE(input, 0);
    ASSERT_TRUE(WaitFor([&] { return range.Lit(2); }));
    range.Fire(2, 1, Reading{-1080, 0, 4000});
    ASSERT_EQ(write(input, "\n", 1), 1);
    close(input);
    r = run.get();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("выстрел 1: x=-0.2700 y=0.0000 level=4000\n"), std::string::npos) << r.out;
    EXPECT_EQ(range.link.home.Read("Тир.pr"), centre + FormatZeroingRecord(2, Record(-2, 0.5, 100.0 / 29)));
}

TEST(CliZero, ChannelTwoIsRecordFiftyOnePlusAndFailedSeriesWriteNothing) {
    CliRange range(UnitKind::extendedTwo, "1");
    auto run = range.Start("zero --target 1 --channel 2 --direction centre --shots 1 --save Тир");
    ASSERT_TRUE(WaitFor([&] { return range.Lit(1); }));
    range.Fire(1, 2, Reading{800, -400, 8000});
    CliResult r = run.get();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(range.link.home.Read("Тир.pr"), FormatZeroingRecord(51, Record(-10, 5)));

    // A right edge shot left of the centre: the error, nothing written.
    run = range.Start("zero --target 1 --direction right --shots 1 --save Тир");
    ASSERT_TRUE(WaitFor([&] { return range.Lit(1); }));
    range.Fire(1, 1, Reading{-800, 0, 8000});
    r = run.get();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(kEdgeErrorText) + "\n");
    EXPECT_EQ(r.out.find("Калибровочные коэффициенты"), std::string::npos);

    // No shot before the time is up.
    r = RunCli("zero --target 1 --direction top --seconds 0.3 --save Тир --home " + range.link.home.Path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Ни одного выстрела: коэффициенты не изменены.\n");
    EXPECT_EQ(range.link.home.Read("Тир.pr"), FormatZeroingRecord(51, Record(-10, 5)));

    // Words that make no series.
    const std::string home = " --home " + range.link.home.Path();
    for (const char* args : {"zero --direction centre", "zero --target 6 --direction centre",
                             "zero --target 1 --direction middle", "zero --target 1 --direction top --channel 3",
                             "zero --target 1 --direction top --save ../Тир", "zero --target 1 --direction top --shots 0",
                             "zero --target 1 --direction top extra"})
        EXPECT_EQ(RunCli(args + home).status, 2) << args;
    r = RunCli("zero --target 2 --direction centre --seconds 0.1" + home);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Мишень 2 не отвечает.\n");
}

TEST(CliZero, ChannelTwoOnlyOnATwoChannelTarget) {
    CliRange range(UnitKind::extendedOne, "1");
    const CliResult r = RunCli("zero --target 1 --channel 2 --direction centre --seconds 0.1 --home " +
                               range.link.home.Path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Канал 2 есть только у двухканальной мишени (статус D).\n");
}

// A series that nothing but Enter would end: the line lost in the middle ends it, says so and
// saves nothing; the end of the input ends it as Enter does.
TEST(CliZero, ALostLineOrTheEndOfInputEndsASeriesWithoutALimit) {
    CliRange range(UnitKind::basic, "1,2");
    const std::string fifo = range.link.home.File("enter");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto run = range.Start("zero --target 2 --direction centre --save Тир < " + fifo);
    const int input = open(fifo.c_str(), O_WRONLY);  // held open: no Enter, no end of input
    ASSERT_GE(input, 0);
    ASSERT_TRUE(WaitFor([&] { return range.Lit(2); }));
    range.Fire(2, 1, Reading{40, 0, 4000});
    range.link.sim.Stop();
    CliResult r = run.get();
    close(input);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("выстрел 1:"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Связь с тренажером потеряна: серия прервана, коэффициенты не изменены."), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("Калибровочные коэффициенты"), std::string::npos) << r.out;
    EXPECT_EQ(range.link.home.Read("Тир.pr"), "") << "nothing saved";

    CliRange again(UnitKind::basic, "1,2");
    r = again.Start("zero --target 2 --direction centre --save Тир < /dev/null").get();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Ни одного выстрела: коэффициенты не изменены.\n");
}

}  // namespace
}  // namespace qorw
