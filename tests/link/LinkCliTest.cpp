// qorw-cli ports, find, detect and monitor against a simulated unit, run as a technician runs
// them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "SimLink.h"
#include "support/AsNobody.h"
#include "cli/CliRun.h"

namespace qorw {
namespace {

using sim::Reading;
using sim::TrainerUnit;
using sim::UnitKind;
using test::RunCli;
using test::SimLink;
using test::UnitConfig;

std::string LastLineStarting(const std::string& text, const std::string& prefix) {
    std::string found;
    for (size_t p = 0; (p = text.find("\n" + prefix, p)) != std::string::npos; ++p)
        found = text.substr(p + 1, text.find('\n', p + 1) - p - 1);
    return found;
}

TEST(LinkCli, FindsDetectsAndMonitorsATwoChannelUnit) {
    SimLink link(UnitConfig(UnitKind::extendedTwo, "1,3"));
    link.sim.WithUnit([](TrainerUnit& u) {
        u.SetReading(1, 1, Reading{800, 0, 8000});
        u.SetReading(1, 2, Reading{-1600, 800, 8000});
        u.RaiseShot(3, 2);
    });
    link.home.Write("qorw.cfg", "RoundGun = 1\n");  // no averaging: the lines show the readings
    const std::string home = " --home " + link.home.Path();

    test::CliResult r = RunCli("ports" + home);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("COM1\t"), std::string::npos);
    // The device, no stable name (a pseudo-terminal has none), its group, and that it may be opened.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("(^|\n)COM3\t" + link.home.File("Ports/COM3") + "\t-\t[^\t\n]+\tдоступ есть\n")))
        << r.out;

    r = RunCli("find --save" + home);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Поиск тренажера...\nПоиск тренажера... Найден на COM3\n");
    EXPECT_NE(link.home.Read("qorw.cfg").find("SerialPort = 3\n"), std::string::npos);

    r = RunCli("detect" + home);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Порт COM3. Поиск мишеней...\nНайдено мишеней: 2. Статус: D _ D _ _\n");

    r = RunCli("monitor --seconds 1" + home);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LastLineStarting(r.out, "T1 x="), "T1 x=0.1000 y=0.0000 level=8000 shot=0");
    EXPECT_EQ(LastLineStarting(r.out, "T1/2 x="), "T1/2 x=-0.2000 y=0.1000 level=8000 shot=0");
    EXPECT_NE(r.out.find("T3/2 x="), std::string::npos);
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\nT1: [1-9][0-9]* samples, [0-9]+\\.[0-9]/s, 0 shots\nT3: [1-9][0-9]* "
                                                    "samples, [0-9]+\\.[0-9]/s, 1 shots\n$")))
        << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
    EXPECT_EQ(link.sim.WithUnit([](TrainerUnit& u) { return u.Acks(3, 2); }), 1);

    r = RunCli("monitor --seconds 0.3 --mode extended" + home);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("T1/2"), std::string::npos);
}

TEST(LinkCli, ReportsAMissingTrainerAndBadWords) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    link.sim.WithUnit([](TrainerUnit& u) { u.SetSilent(1, true); });
    const std::string home = " --home " + link.home.Path();

    test::CliResult r = RunCli("find" + home);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Поиск тренажера...\nТренажер не найден!\n\n1) Проверьте подключение к компьютеру.\n2) Правильно ли "
                     "подсоединены кабели к блоку обработки сигналов. \n3) Проверьте корректность установки порта в "
                     "настройках программы\n");
    r = RunCli("detect --port 3" + home);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Порт COM3. Поиск мишеней...\nНе поступают данные с мишеней."), std::string::npos);

    // A port found but not saved is a failure: a script that starts the console next trusts the
    // status. (A folder in place of qorw.cfg cannot be replaced, for root too.)
    link.sim.WithUnit([](TrainerUnit& u) { u.SetSilent(1, false); });
    link.home.Write("qorw.cfg/x", "");
    r = RunCli("find --save" + home);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Найден на COM3"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("порт не сохранен, не удается записать файл " + link.home.File("qorw.cfg") + ": "),
              std::string::npos)
        << r.err;

    EXPECT_EQ(RunCli("monitor --mode triple" + home).status, 2);
    EXPECT_EQ(RunCli("detect --port 64" + home).status, 2);
    EXPECT_EQ(RunCli("ports extra" + home).status, 2);
}

// A port that is there but that this user may not open: detection names the device, the group
// that owns it and what to do; the port list and the search tell it apart from an absent port.
TEST(LinkCli, APortThisUserMayNotOpenIsToldApartAndExplained) {
    SimLink link(UnitConfig(UnitKind::basic, "1"));
    // Nobody but root may open the pseudo-terminal now. Root may open anything, so where the
    // tests run as root the commands run as "nobody", who must be able to read the folder.
    ASSERT_EQ(chmod(link.sim.SlavePath().c_str(), 0), 0);
    std::string as;
    if (geteuid() == 0) {
        as = test::kAsNobody;
        ASSERT_EQ(chmod(link.home.Path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(link.home.File("Ports").c_str(), 0755), 0);
        if (const std::string why = test::WhyItCannotRun("qorw-cli", as); !why.empty())
            GTEST_SKIP() << "no other user can run qorw-cli here: " << why;
    }
    const std::string home = " --home " + link.home.Path();
    const std::string port = "COM3 (" + link.home.File("Ports/COM3") + ")";

    test::CliResult r = test::RunProgram("qorw-cli", "detect --port 3" + home, as);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Нет доступа к порту " + port + "."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sudo usermod -aG "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("войти заново"), std::string::npos) << r.err;

    r = test::RunProgram("qorw-cli", "ports" + home, as);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::regex_search(r.out, std::regex("(^|\n)COM3\\t[^\n]*\\tнет доступа\n"))) << r.out;

    r = test::RunProgram("qorw-cli", "find" + home, as);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Эти порты есть, но открыть их не удалось:\n" + port + ": нет доступа, группа "),
              std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace qorw
