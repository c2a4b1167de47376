/*
 * Checks the start-up loading against files placed in a temporary program folder. LoadStartupData
 * fills the zeroing table from Qorw.pr, the target type list from the bitmaps under Targets, the
 * working exercise description and the sound list from Sounds. The wait dialog shows the text it
 * is given and deletes itself once events are served.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "app/Application.h"
#include "config/InitDialog.h"
#include "config/SoundList.h"

#include <QPointer>
#include <QTest>
#include "config/ExerciseFile.h"
#include "support/TempHome.h"
#include "targets/TargetType.h"
#include "zeroing/Zeroing.h"

using namespace qorw;

// Runs under the Russian locale of this binary: zeroing numbers must still read and write with '.'.
TEST(StartupData, FillsTheZeroingTableTheTypeListAndTheWorkingDescription) {
    qorw::test::TempHome home;
    // The record gives only two offsets, yet record [0][0] is expected to come back with scaleLeft
    // 4.0 as well.
    home.Write("Qorw.pr", ":1 2.5 -1.25\n");
    home.Write("Targets/.keep", "");
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(QString::fromStdString(home.File("Targets/Жёлтая.bmp")), "BMP"));
    // Clearing the global first means NumShoots 8 and CalibrationFile "Qorw" below can only have
    // come from LoadStartupData, not from an earlier test.
    g_workingDescription = ExerciseDescription{};

    LoadStartupData();
    EXPECT_TRUE(zeroingReady);
    EXPECT_EQ(g_zeroingTable[0][0].offsetX, 2.5);
    EXPECT_EQ(g_zeroingTable[0][0].offsetY, -1.25);
    EXPECT_EQ(g_zeroingTable[0][0].scaleLeft, 4.0);
    // Saving record 0 appends it after the existing line: the file becomes the original text plus
    // the record formatted under number 1.
    EXPECT_EQ(SaveZeroingRecords(home.File("Qorw.pr"), 0), 0);
    EXPECT_EQ(home.Read("Qorw.pr"), ":1 2.5 -1.25\n" + FormatZeroingRecord(1, g_zeroingTable[0][0]));
    // Five decimals with '.', whatever the locale.
    EXPECT_NE(FormatZeroingRecord(1, g_zeroingTable[0][0]).find(" 2.50000 -1.25000 "), std::string::npos);
    // The single bitmap adds a sixth entry, named by its file name without ".bmp".
    ASSERT_EQ(g_targetTypes.size(), 6u);
    EXPECT_EQ(g_targetTypes[5], "Жёлтая");
    EXPECT_EQ(g_workingDescription.NumShoots, 8);
    EXPECT_EQ(g_workingDescription.CalibrationFile, "Qorw");
}

TEST(StartupData, TheSoundListHoldsTheFirstHundredNamesWithoutExtension) {
    qorw::test::TempHome home;
    // 120 sound files with both cases of extension, so the cap of 100 leaves some out.
    for (int i = 0; i < 120; ++i) home.Write("Sounds/" + std::to_string(1000 + i) + (i % 2 ? ".WAV" : ".wav"), "");
    home.Write("Sounds/.wav", "");  // a name of four characters keeps them
    home.Write("Sounds/readme.txt", "");
    LoadStartupData();
    ASSERT_EQ(g_soundList.size(), 100u);
    EXPECT_EQ(g_soundList[0], ".wav");
    EXPECT_EQ(g_soundList[1], "1000");
    EXPECT_EQ(g_soundList[2], "1001");
}

TEST(StartupData, TheWaitDialogShowsItsTextAndClosesItself) {
    // The QPointer turns null when the dialog deletes itself, which the wait below observes; the
    // test never deletes it.
    QPointer<CDialogInit> dialog = new CDialogInit;
    dialog->show();
    dialog->SetText("Поиск тренажера...");
    EXPECT_EQ(dialog->Text(), "Поиск тренажера...");
    // It goes once start-up serves events; generous bound, not a timing check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 20000));
}
