// "Архив" of the main window: the archive browser, modeless, one at a time, printing through the
// frame's print dialog.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "support/AnsweringDialogs.h"
#include "archive/ArchiveDialog.h"
#include "archive/CSQLiteDatabase.h"
#include "config/MainFrame.h"
#include "support/PdfPages.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "ui/GridWidget.h"

using namespace qorw;


TEST(ArchiveCommand, OpensOneModelessBrowserThatPrintsThroughTheFramesDialog) {
    test::TempHome home;
    test::RecordingMessageSink messages;
    {
        // The row is inserted inside its own block so this database object is gone before the
        // frame opens the archive; InsertRow must return 0 for the test to go on.
        CSQLiteDatabase db(ArchivePath());
        ArchiveRow row{0, "Стрелков С.С.", "1 взвод", "", "3 10 0 1 5.0 1.5 9.0", "1:1.00 2.00 9.0", "4",
                       "05.09.24   14:07:33"};
        ASSERT_EQ(db.InsertRow(row), 0);
    }
    test::AnsweringDialogs dialogs;
    // AnsweringDialogs::ChoosePrinter sets the printer to PDF output into this path and records
    // the window it was asked over.
    dialogs.pdf = home.File("table.pdf");
    CMainFrame frame(&dialogs);
    frame.resize(1000, 700);
    frame.show();

    QAction* archive = frame.CommandAction(CMainFrame::kArchive);
    ASSERT_TRUE(archive && archive->isEnabled());
    archive->trigger();
    CDialogArchive1* browser = frame.ArchiveBrowser();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_FALSE(browser->isModal());
    EXPECT_EQ(browser->windowTitle(), "Архив стрельб");
    EXPECT_EQ(browser->parentWidget(), &frame);
    // The browser reports Busy while it loads; the grid is read only once Busy clears, or after at
    // most 30 seconds. Cell (0, 1) is the name column of the one inserted row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser->Busy(); }, 30000));
    EXPECT_EQ(browser->Grid().Model().Cell(0, 1), "Стрелков С.С.");
    EXPECT_TRUE(frame.isEnabled()) << "the main window stays usable";

    archive->trigger();
    // Triggering "Архив" again must hand back the same browser object rather than build a second
    // one.
    EXPECT_EQ(frame.ArchiveBrowser(), browser) << "the open browser comes to the front";

    browser->PrintTable();
    // This checks that the print dialog was asked over the browser, not over the main frame.
    EXPECT_EQ(dialogs.printOwner, browser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser->Busy(); }, 30000));
    // The archive holds one row, so the table must print as exactly one page whose text carries
    // the "Page 1 of 1" footer.
    const std::vector<test::PdfPage> pages = test::ReadPdfPages(dialogs.pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].Text().find("Page 1 of 1"), std::string::npos);

    // "Выход" closes and forgets it; the next "Архив" opens a new one.
    for (QPushButton* b : browser->findChildren<QPushButton*>())
        if (b->text() == "Выход") b->click();
    // This waits for the frame to drop its pointer instead of checking at once, because the
    // click's effect may reach the frame only through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.ArchiveBrowser() == nullptr; }));
    archive->trigger();
    ASSERT_TRUE(frame.ArchiveBrowser());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.ArchiveBrowser()->Busy(); }, 30000));
    EXPECT_TRUE(messages.Messages().empty());
    frame.close();
}
