/*
 * Runs qorw-cli "act show" in a temporary home on a programme file written there, checking the
 * printed steps, the message for a missing file and the refusal when no name is given.
 */
#include <gtest/gtest.h>

#include "CliRun.h"
#include "support/TempHome.h"

using namespace qorw::test;

TEST(CliAct, ShowPrintsTheProgrammeAsTheConsoleShowsItOrSaysItIsMissing) {
    TempHome home;
    home.Write("Пример.act", "3 2.0\r\n1 0\r\n3 1.5\r\n2 0\r\n10\r\n");
    const std::string h = " --home '" + home.Path() + "'";
    CliResult r = RunCli("act show Пример" + h);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Начало упражнения\nЧерез 2.0 сек:\n    включить подсветку мишени 1\nЧерез 1.5 сек:\n"
              "    выключить подсветку мишени 1\nСтоп\n");
    r = RunCli("act show Нет" + h);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Не найден файл активных мишеней!"), std::string::npos);
    // With no programme name the command ends with status 2, unlike the status 1 given for a name
    // whose file is absent.
    EXPECT_EQ(RunCli("act show" + h).status, 2);
}
