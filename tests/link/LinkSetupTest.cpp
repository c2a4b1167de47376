// The port map, the search, the detection and the link check against a simulated unit on a
// pseudo-terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "SimLink.h"
#include "config/Settings.h"
#include "link/LinkPort.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/LinkTexts.h"
#include "platform/SerialPort.h"

namespace qorw {
namespace {

using sim::UnitKind;
using test::SimLink;
using test::UnitConfig;

// The home's Ports folder gives COM3 (the fixture's own entry), COM27 (a file holding a device
// path), COM29 (a symlink to nothing) and com31 (lower case). Enumeration must keep only the names
// whose device exists and return them in ascending order.
TEST(ComPorts, MapEntriesNameDevicesAndEnumerationListsOnlyExistingOnes) {
    SimLink link(UnitConfig(UnitKind::basic));
    link.home.Write("Ports/COM27", link.sim.SlavePath() + "\n");  // a file naming the device
    ASSERT_EQ(::symlink("/dev/pts/nonexistent", link.home.File("Ports/COM29").c_str()), 0);  // dangling
    link.home.Write("Ports/com31", "/dev/null\n");  // names match ignoring case

    // An entry that is itself a link resolves to the entry's own path, not to the pseudo-terminal
    // behind it. A file entry resolves to the path written inside it, without the trailing
    // newline.
    EXPECT_EQ(ComDevicePath(3), link.home.File("Ports/COM3"));
    EXPECT_EQ(ComDevicePath(27), link.sim.SlavePath());
    EXPECT_EQ(ComDevicePath(31), "/dev/null");
    EXPECT_EQ(ComDevicePath(40), "");  // beyond the default table
    // COM1, COM5 and COM13 each map to device 0 of a different device family, so these three show
    // where each default range begins.
    EXPECT_EQ(DefaultComDevice(1), "/dev/ttyS0");
    EXPECT_EQ(DefaultComDevice(5), "/dev/ttyUSB0");
    EXPECT_EQ(DefaultComDevice(13), "/dev/ttyACM0");

    const std::vector<int> ports = EnumeratePorts();
    EXPECT_TRUE(std::count(ports.begin(), ports.end(), 3));
    EXPECT_TRUE(std::count(ports.begin(), ports.end(), 27));
    EXPECT_TRUE(std::count(ports.begin(), ports.end(), 31));
    EXPECT_FALSE(std::count(ports.begin(), ports.end(), 29));
    EXPECT_FALSE(std::count(ports.begin(), ports.end(), 1));  // masked by the fixture
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));
}

TEST(TrainerSearch, FindsTheUnitAlsoWhenItAnswersWithTheAddressItself) {
    // A sender fault rate of 1.0 makes every reply carry the polled address in place of the unit's
    // own. The search must accept both forms.
    for (double senderFault : {0.0, 1.0}) {
        sim::SimConfig config = UnitConfig(UnitKind::basic);
        config.faults.sender = senderFault;
        SimLink link(config);
        std::string name;
        // On success the search returns one above SimLink::kPort and fills in the port's name. On
        // failure it returns 0.
        EXPECT_EQ(SearchTrainer(name), SimLink::kPort + 1) << "sender fault " << senderFault;
        EXPECT_EQ(name, "COM3");
        // The search closes the port it opened, whether it found the unit or not.
        EXPECT_FALSE(PortIsOpen());
    }
}

TEST(TrainerSearch, ReportsNothingWhenNoPortAnswers) {
    SimLink link(UnitConfig(UnitKind::basic));
    for (int t = 1; t <= 5; ++t) link.sim.WithUnit([t](sim::TrainerUnit& u) { u.SetSilent(t, true); });
    // The name is seeded with a marker so the test can show that a failed search leaves it
    // untouched.
    std::string name = "unchanged";
    EXPECT_EQ(SearchTrainer(name), 0);
    EXPECT_EQ(name, "unchanged");
    EXPECT_FALSE(PortIsOpen());
    // A failed search shows no message by itself; the start-up tests below show the message coming
    // from ConnectAtStartup.
    EXPECT_TRUE(link.messages.Messages().empty());
}

// Another program holds the unit's port: the search lists it as refused, an open says who holds
// it, and the start-up's message names it apart from the ports that are not there.
TEST(TrainerSearch, APortHeldByAnotherProgramIsToldAlikeByTheSearchTheOpenAndTheStartUp) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    // An exclusive flock taken through the test's own descriptor makes the port busy. The search,
    // OpenPort and the start-up must all name that cause rather than treat the port as absent.
    const int holder = ::open(link.sim.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    const std::string port = "COM3 (" + link.home.File("Ports/COM3") + ")";

    std::string name, refused;
    // The optional second argument collects one line per port that exists but could not be opened,
    // with the reason.
    EXPECT_EQ(SearchTrainer(name, &refused), 0);
    EXPECT_EQ(refused, port + ": занят другой программой\n");

    // OpenPort returns 1 when the open fails.
    EXPECT_EQ(OpenPort(SimLink::kPort, true), 1);
    // Messages are enabled and auto-find is on, so the start-up both searches and may show what it
    // finds.
    g_messagesAllowed = true;
    g_settings.FlagAutoFindPort = 1;
    std::vector<std::string> progress;
    EXPECT_EQ(ConnectAtStartup([&](const std::string& s) { progress.push_back(s); }), 1);
    // Only the search's first progress line appears; with no unit found, detection never starts.
    EXPECT_EQ(progress, std::vector<std::string>{"Поиск тренажера..."});
    const auto shown = link.messages.Messages();
    // Two messages appear: the busy-port notice, then the not-found text with the same refused
    // line the search produced appended.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Порт " + port + " занят другой программой (другой пульт или qorw-cli). Закройте ее и повторите.");
    EXPECT_EQ(shown[1].text, std::string(kTrainerNotFoundText) + "\n\nЭти порты есть, но открыть их не удалось:\n" + port +
                                 ": занят другой программой\n");
    EXPECT_EQ(shown[1].caption, "Ошибка");
    ::close(holder);
}

// Per target, g_linkState holds 1 for basic (O), 2 for single-channel extended (S), 3 for
// two-channel (D) and -2 for a missing target (_).
TEST(TargetDetection, LearnsKindsShiftsExtendedUnitsAndMarksMissingTargets) {
    struct Case {
        UnitKind kind;
        const char* targets;
        const char* status;
        int states[5];
    };
    const Case cases[] = {
        {UnitKind::basic, "1,2,3,4,5", "Найдено мишеней: 5. Статус: O O O O O", {1, 1, 1, 1, 1}},
        {UnitKind::basic, "1,5", "Найдено мишеней: 2. Статус: O _ _ _ O", {1, -2, -2, -2, 1}},
        {UnitKind::extendedOne, "1,3,5", "Найдено мишеней: 3. Статус: S _ S _ S", {2, -2, 2, -2, 2}},
        {UnitKind::extendedTwo, "2,4", "Найдено мишеней: 2. Статус: _ D _ D _", {-2, 3, -2, 3, -2}},
        {UnitKind::extendedTwo, "5", "Найдено мишеней: 1. Статус: _ _ _ _ D", {-2, -2, -2, -2, 3}},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh link. DetectTargets returns 0 on success and must close the
        // port afterwards.
        SimLink link(UnitConfig(c.kind, c.targets));
        ASSERT_EQ(DetectTargets(), 0) << c.status;
        EXPECT_EQ(DetectionStatusText(), c.status);
        for (int t = 0; t < 5; ++t) EXPECT_EQ(g_linkState[t], c.states[t]) << c.status << " target " << t + 1;
        // The sixth slot of g_linkState lies outside the five targets, and detection leaves it at
        // 0.
        EXPECT_EQ(g_linkState[5], 0);
        EXPECT_FALSE(PortIsOpen());
    }
}

TEST(TargetDetection, KeepsTheKindOfATargetThatStopsAnsweringChannel2) {
    // Channel 2 falls silent after one and after three cycles. Detection must keep the two-channel
    // kind it already learned rather than downgrade the target.
    SimLink link(UnitConfig(UnitKind::extendedTwo, "1,2"));
    link.sim.WithUnit([](sim::TrainerUnit& u) {
        u.StopChannel2After(1, 1);  // answers in the first cycle only
        u.StopChannel2After(2, 3);
    });
    ASSERT_EQ(DetectTargets(), 0);
    EXPECT_EQ(g_linkState[0], kLinkExtendedTwo);
    EXPECT_EQ(g_linkState[1], kLinkExtendedTwo);
}

TEST(TargetDetection, RecordsFailuresAndAPortThatCannotBeOpened) {
    {
        // With every reply carrying the wrong sender, target 1 is marked as a wrong address.
        // Target 3, which the unit lacks, is marked as giving no reply.
        sim::SimConfig config = UnitConfig(UnitKind::basic, "1,2");
        config.faults.sender = 1.0;
        SimLink link(config);
        EXPECT_EQ(DetectTargets(), 1);
        EXPECT_EQ(g_linkState[0], kLinkWrongAddress);
        EXPECT_EQ(g_linkState[2], kLinkNoReply);
    }
    {
        sim::SimConfig config = UnitConfig(UnitKind::basic, "1");
        // Every reply fails its checksum, so the only present target is marked as a checksum
        // error.
        config.faults.checksum = 1.0;
        SimLink link(config);
        EXPECT_EQ(DetectTargets(), 1);
        EXPECT_EQ(g_linkState[0], kLinkChecksumError);
    }
    SimLink link(UnitConfig(UnitKind::basic));
    // Both detections fail and all five targets get kLinkPortError. The first failure clears
    // g_messagesAllowed, which keeps the second one silent.
    g_settings.SerialPort = 5;  // mapped to nothing
    EXPECT_EQ(DetectTargets(), 1);
    EXPECT_EQ(DetectTargets(), 1);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(g_linkState[t], kLinkPortError);
    const auto shown = link.messages.Messages();
    ASSERT_EQ(shown.size(), 1u) << "one message until a detection or link check succeeds";
    EXPECT_EQ(shown[0].text, "Невозможно открыть порт COM5 (/nonexistent/tty)");
    EXPECT_EQ(shown[0].caption, "Тренажер не найден!");
    EXPECT_EQ(shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(g_messagesAllowed);
}

// Target 2 holds a pending shot. The link check polls all sixteen addresses 0xF0 to 0xFF and
// acknowledges the shot with the address byte.
TEST(LinkCheck, PassesWhenATargetAnswersAndAnswersShotsWithTheAddressByte) {
    SimLink link(UnitConfig(UnitKind::basic, "2"));
    link.sim.WithUnit([](sim::TrainerUnit& u) { u.RaiseShot(2, 1); });
    g_messagesAllowed = false;
    EXPECT_EQ(CheckLink(), 0);
    // A passing check turns messages back on.
    EXPECT_TRUE(g_messagesAllowed);
    EXPECT_FALSE(PortIsOpen());
    // The unit may still be reading the last bytes after CheckLink returns, so the test waits for
    // all 17.
    ASSERT_TRUE(test::WaitFor([&] { return link.sim.Received().size() >= 17; }));
    std::vector<uint8_t> expected;
    // For a == 1 (poll 0xF1, target 2), 0x01 follows at once, giving 17 bytes: F0, F1, 01, F2 …
    // FF.
    for (int a = 0; a < 16; ++a) {
        expected.push_back(uint8_t(0xF0 + a));
        if (a == 1) expected.push_back(0x01);
    }
    EXPECT_EQ(link.sim.Received(), expected);
}

TEST(LinkCheck, FailsWithOneMessageWhenNothingAnswers) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    link.sim.WithUnit([](sim::TrainerUnit& u) { u.SetSilent(1, true); });
    // A silent unit fails both checks but shows only one message, and the port is closed each
    // time.
    EXPECT_EQ(CheckLink(), 1);
    EXPECT_EQ(CheckLink(), 1);
    const auto shown = link.messages.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Ошибка передачи данных!");
    EXPECT_EQ(shown[0].text,
              "Не поступают данные с мишеней.\n\n Проверьте, включен ли блок обработки сигнала и правильно ли "
              "присоединены кабели к мишеням.");
    EXPECT_FALSE(PortIsOpen());
}

TEST(StartupConnection, SearchesDetectsAndReportsProgressOrOneFailure) {
    {
        SimLink link(UnitConfig(UnitKind::extendedOne, "1,2"));
        // Auto-find starts from COM1, finds the unit, and saves COM3 into SerialPort before
        // detecting there. Each status line reaches the callback in order, and success shows
        // nothing.
        g_settings.SerialPort = 1;
        g_settings.FlagAutoFindPort = 1;
        std::vector<std::string> progress;
        EXPECT_EQ(ConnectAtStartup([&](const std::string& s) { progress.push_back(s); }), 0);
        EXPECT_EQ(g_settings.SerialPort, 3);
        EXPECT_EQ(progress, (std::vector<std::string>{"Поиск тренажера...", "Поиск тренажера... Найден на COM3",
                                                      "Порт COM3. Поиск мишеней...",
                                                      "Найдено мишеней: 2. Статус: S S _ _ _"}));
        EXPECT_TRUE(link.messages.Messages().empty());
    }
    {
        SimLink link(UnitConfig(UnitKind::basic, "1"));
        link.sim.WithUnit([](sim::TrainerUnit& u) { u.SetSilent(1, true); });
        g_settings.FlagAutoFindPort = 1;
        std::vector<std::string> progress;
        EXPECT_EQ(ConnectAtStartup([&](const std::string& s) { progress.push_back(s); }), 1);
        // A failed search returns before detection; the message is the not-found text under the
        // caption "Ошибка".
        EXPECT_EQ(progress, std::vector<std::string>{"Поиск тренажера..."});  // detection skipped
        ASSERT_EQ(link.messages.Messages().size(), 1u);
        EXPECT_EQ(link.messages.Messages()[0].text, kTrainerNotFoundText);
        EXPECT_EQ(link.messages.Messages()[0].caption, "Ошибка");
    }
    {
        SimLink link(UnitConfig(UnitKind::basic, "1"));
        link.sim.WithUnit([](sim::TrainerUnit& u) { u.SetSilent(1, true); });
        // Here FlagAutoFindPort is not set. The start-up still prints the search line, then
        // detects on COM3 without a "found" line. It fails with the no-data text and leaves
        // messages disallowed.
        std::vector<std::string> progress;
        EXPECT_EQ(ConnectAtStartup([&](const std::string& s) { progress.push_back(s); }), 1);
        EXPECT_EQ(progress, (std::vector<std::string>{"Поиск тренажера...", "Порт COM3. Поиск мишеней..."}));
        ASSERT_EQ(link.messages.Messages().size(), 1u);
        EXPECT_EQ(link.messages.Messages()[0].text, kNoTargetDataText);
        EXPECT_FALSE(g_messagesAllowed);
    }
}

}  // namespace
}  // namespace qorw
