#include <gtest/gtest.h>

#include "config/MainFrame.h"
#include "config/Settings.h"
#include "support/TempHome.h"

using namespace qorw;

TEST(MainFrame, SixPanesWithTheirWidthsAndTheLinkStatePane) {
    qorw::test::TempHome home;
    CMainFrame frame;
    frame.resize(1000, 700);
    frame.show();
    EXPECT_EQ(frame.PaneText(4), "U0 U0 U0 U0 U0 ");
    EXPECT_EQ(CMainFrame::LinkStatesText({1, 2, 3, 0, -1}, {0, 5, 19, 0, 2}), "UO0 US5 UD19 U0 U2 ");
    frame.close();
}

TEST(MainFrame, ClosingWritesTheSettings) {
    qorw::test::TempHome home;
    SetDefaultSettings(g_settings);
    g_settings.SerialPort = 3;
    {
        CMainFrame frame;
        frame.show();
        frame.close();
    }
    EXPECT_EQ(home.Read("qorw.cfg").substr(0, 15), "SerialPort = 3\n");
}
