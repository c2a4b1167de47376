// The zeroing session without windows or link: a series' result, the marks and the save order,
// the texts, and the coefficient editor's model.
#include <gtest/gtest.h>
#include <algorithm>

#include "support/TempHome.h"
#include "zeroing/CoefficientEditor.h"
#include "zeroing/ZeroingSession.h"

using namespace qorw;
using qorw::test::TempHome;

namespace {

// Value-initialised record used as the expected default; the tests compare it with records reset
// by ResetZeroingRecord, restored by the session or reset by the editor, so all of these must give
// the same values.
const ZeroingCoeffs kDefault{};

// A fresh program folder with the table at its defaults.
struct ZeroingSessionFixture : ::testing::Test {
    // Both channels of every target are reset before each test and zeroingReady is set, so no test
    // sees records or a cleared flag left by another; the TempHome member gives each test its own
    // program folder for the files it writes.
    ZeroingSessionFixture() {
        for (auto& target : g_zeroingTable)
            for (ZeroingCoeffs& c : target) ResetZeroingRecord(c);
        zeroingReady = true;
    }
    TempHome home;
};

// ComputeSeries works from the mean of these raw (x, y) readings, so {0.01, 0.03} acts like one
// shot at 0.02.
SeriesSums Shots(std::initializer_list<std::pair<double, double>> raw) {
    SeriesSums s;
    for (auto [x, y] : raw) s.Add(x, y);
    return s;
}

}  // namespace

TEST(ZeroingSeriesResult, EachDirectionFromTheMeanRawReading) {
    ZeroingCoeffs centred = kDefault;
    centred.offsetX = -2;
    centred.offsetY = 3;
    ZeroingCoeffs farLeft = kDefault;
    farLeft.offsetX = -50;
    struct Case {
        const char* what;
        ZeroDirection direction;
        SeriesSums sums;
        ZeroingCoeffs live;
        SeriesOutcome outcome;
        double ZeroingCoeffs::*field;
        double want;
    };
    // Raw readings count a hundredfold: the centre mean (0.02, -0.03) gives offsets -2 and 3, and
    // an edge is set 100 units from the shifted centre, so the left mean -0.23 gives -23 - 2 = -25
    // and a scale of 100 / 25 = 4, and the top mean -0.53 gives -53 + 3 = -50 and a scale of 2.
    const Case cases[] = {
        {"centre from 0.01 and 0.03", ZeroDirection::Centre, Shots({{0.01, -0.05}, {0.03, -0.01}}), kDefault,
         SeriesOutcome::Stored, &ZeroingCoeffs::offsetX, -2},
        {"centre y", ZeroDirection::Centre, Shots({{0.01, -0.05}, {0.03, -0.01}}), kDefault, SeriesOutcome::Stored,
         &ZeroingCoeffs::offsetY, 3},
        {"left edge at -0.23 after that centre", ZeroDirection::Left, Shots({{-0.20, 0}, {-0.26, 0}}), centred,
         SeriesOutcome::Stored, &ZeroingCoeffs::scaleLeft, 4},
        {"right edge", ZeroDirection::Right, Shots({{0.27, 0}}), centred, SeriesOutcome::Stored,
         &ZeroingCoeffs::scaleRight, 4},
        {"top edge", ZeroDirection::Top, Shots({{0, -0.53}}), centred, SeriesOutcome::Stored, &ZeroingCoeffs::scaleTop,
         2},
        {"bottom edge", ZeroDirection::Bottom, Shots({{0, 0.22}}), centred, SeriesOutcome::Stored,
         &ZeroingCoeffs::scaleBottom, 4},
        {"left edge right of the centre", ZeroDirection::Left, Shots({{0.05, 0}}), centred, SeriesOutcome::EdgeError,
         &ZeroingCoeffs::scaleLeft, 7},
        {"bottom edge above the centre", ZeroDirection::Bottom, Shots({{0, -0.1}}), centred,
         SeriesOutcome::EdgeError, &ZeroingCoeffs::scaleBottom, 7},
        {"an edge on the centre itself", ZeroDirection::Right, Shots({{0.5, 0}}), farLeft, SeriesOutcome::EdgeError,
         &ZeroingCoeffs::scaleRight, 7},
        {"no shot", ZeroDirection::Centre, SeriesSums{}, kDefault, SeriesOutcome::Unchanged, &ZeroingCoeffs::offsetX,
         7},
    };
    for (const Case& c : cases) {
        ZeroingCoeffs working;
        // The sentinel 7 shows whether ComputeSeries wrote the field: only a Stored outcome
        // overwrites it, while EdgeError and Unchanged leave it at 7.
        working.*c.field = 7;
        EXPECT_EQ(ComputeSeries(c.direction, c.sums, c.live, working), c.outcome) << c.what;
        EXPECT_NEAR(working.*c.field, c.want, 1e-12) << c.what;
    }
}

TEST_F(ZeroingSessionFixture, AcceptedSeriesGoIntoTheLiveTableOfTheSessionsChannel) {
    ZeroingSession session;
    // Accept works on target 0 of the selected channel, index 0 unless SelectChannel changes it,
    // and copies the result into g_zeroingTable; the done bits hold the centre in bit 0, the left
    // edge in bit 1 and the right in bit 2, as 0b111 below shows.
    EXPECT_EQ(session.Accept(0, ZeroDirection::Centre, Shots({{0.01, 0}, {0.03, 0}})), SeriesOutcome::Stored);
    EXPECT_NEAR(g_zeroingTable[0][0].offsetX, -2, 1e-12);
    EXPECT_EQ(session.DoneBits(0), 1u);
    EXPECT_TRUE(session.Modified(0, 0));
    EXPECT_FALSE(session.Modified(0, 1));

    // The edge series uses the centre offset the live table holds now.
    EXPECT_EQ(session.Accept(0, ZeroDirection::Left, Shots({{-0.23, 0}})), SeriesOutcome::Stored);
    // The raw -0.23 gives -23, shifted by the stored centre offset -2 to -25, so the scale is 100
    // / 25 = 4.
    EXPECT_NEAR(g_zeroingTable[0][0].scaleLeft, 4, 1e-12);
    EXPECT_NEAR(g_zeroingTable[0][0].offsetX, -2, 1e-12) << "the whole working record is copied";

    // A wrong-side edge keeps the scale but still counts as done and modified.
    g_zeroingTable[0][0].scaleRight = 2.5;
    // The right scale was changed in the live table behind the session, so the working copy is
    // taken again; -0.1 then lies at -10 - 2 = -12, left of the centre, which is the wrong side
    // for a right edge.
    session.RefreshWorking();
    EXPECT_EQ(session.Accept(0, ZeroDirection::Right, Shots({{-0.1, 0}})), SeriesOutcome::EdgeError);
    EXPECT_EQ(g_zeroingTable[0][0].scaleRight, 2.5);
    EXPECT_EQ(session.DoneBits(0), 0b111u);

    // No shot changes nothing and marks nothing.
    EXPECT_EQ(session.Accept(3, ZeroDirection::Centre, SeriesSums{}), SeriesOutcome::Unchanged);
    EXPECT_FALSE(session.Modified(3, 0));
    EXPECT_EQ(session.DoneBits(3), 0u);

    // Channel 2: its own copies, its own marks; channel 1 untouched.
    session.SelectChannel(1);
    session.Accept(0, ZeroDirection::Centre, Shots({{0.05, 0.05}}));
    // The centre reading 0.05 gives -5 in g_zeroingTable[0][1], the record of channel index 1.
    EXPECT_NEAR(g_zeroingTable[0][1].offsetX, -5, 1e-12);
    EXPECT_NEAR(g_zeroingTable[0][1].scaleLeft, 4, 1e-12) << "channel 2's own record, not channel 1's";
    EXPECT_NEAR(g_zeroingTable[0][0].offsetX, -2, 1e-12);
    EXPECT_TRUE(session.Modified(0, 1));
}

TEST_F(ZeroingSessionFixture, RestoringGivesBackTheChannelAsItWasWhenTaken) {
    g_zeroingTable[1][0].offsetX = 9;
    ZeroingSession session;
    // The centre reading 0.5 gives -50 in target 1; Reset(2) touches target index 2 only, so
    // target 1 still reads -50, and RestoreBackup brings back the 9 held when the session was
    // built.
    session.Accept(1, ZeroDirection::Centre, Shots({{0.5, 0.5}}));
    session.Reset(2);
    EXPECT_EQ(g_zeroingTable[1][0].offsetX, -50);
    session.RestoreBackup();
    EXPECT_EQ(g_zeroingTable[1][0].offsetX, 9);

    // Switching the channel takes new copies: what was done on channel 1 before stays.
    session.Accept(1, ZeroDirection::Centre, Shots({{0.5, 0.5}}));
    // SelectChannel takes new copies that already hold channel 0's -50, so the next restore undoes
    // only channel 1's centre of -10.
    session.SelectChannel(1);
    session.Accept(1, ZeroDirection::Centre, Shots({{0.1, 0.1}}));
    session.RestoreBackup();
    EXPECT_EQ(g_zeroingTable[1][0].offsetX, -50);
    EXPECT_EQ(g_zeroingTable[1][1], kDefault);
}

TEST_F(ZeroingSessionFixture, SavingAppendsModifiedRecordsChannelOneFirstAndKeepsFailedOnesMarked) {
    g_zeroingTable[1][0].offsetX = 1;
    g_zeroingTable[3][0].offsetX = 3;
    g_zeroingTable[1][1].offsetX = 51;
    ZeroingSession session;
    // After this reset the save writes target 4 with default values, not with the offset 3 set
    // above.
    session.Reset(3);  // target 4
    session.Accept(1, ZeroDirection::Centre, Shots({{0.02, 0}}));  // target 2
    session.SelectChannel(1);
    session.Accept(1, ZeroDirection::Centre, Shots({{0.04, 0}}));  // target 2, channel 2
    const std::string path = home.File("Тир.pr");
    // The save keeps the existing line and appends each modified record once: channel 0 in target
    // order (2, then 4), then channel 1's record 52.
    home.Write("Тир.pr", ":1  0.00000\n");
    ASSERT_TRUE(session.Save(path));
    EXPECT_EQ(home.Read("Тир.pr"), ":1  0.00000\n" + FormatZeroingRecord(2, g_zeroingTable[1][0]) +
                                       FormatZeroingRecord(4, kDefault) +
                                       FormatZeroingRecord(52, g_zeroingTable[1][1]));
    // A successful save clears every modified mark, so the second Save finds nothing to write.
    EXPECT_FALSE(session.AnyModified());
    const std::string saved = home.Read("Тир.pr");
    EXPECT_TRUE(session.Save(path));
    EXPECT_EQ(home.Read("Тир.pr"), saved) << "nothing left to save";

    // With every record marked, a save into a missing folder returns false and keeps all the
    // marks, so a later save can still write them.
    session.MarkAllModified();
    EXPECT_FALSE(session.Save(home.File("нет/папки.pr")));
    for (int t = 0; t < kZeroingTargets; ++t) EXPECT_TRUE(session.Modified(t, 0) && session.Modified(t, 1)) << t;
}

TEST(ZeroingTexts, ByteForByte) {
    // The mask 0b00101 sets bits 0 and 2, the centre and the right edge; target index 1 prints as
    // N2.
    EXPECT_EQ(SummaryText(1, 0b00101),
              "Пристрелка мишени N2\n"
              "центр:        произведена   \n"
              "левый край:   не произведена;  правый край:  произведена   \n"
              "верхний край: не произведена;  нижний край:  не произведена");
    ZeroingCoeffs c;
    c.offsetX = -2;
    c.offsetY = 12.345678;
    c.scaleLeft = 4;
    c.scaleRight = 3.5;
    c.scaleTop = 0.25;
    c.scaleBottom = 10;
    // Coefficients print with five decimals, 12.345678 as 12.34568, and the left scale comes
    // before the right.
    EXPECT_EQ(CoefficientText(c),
              "Калибровочные коэффициенты\n"
              "центр:         X=-2.00000  Y=12.34568\n"
              "левый край:     4.00000;  правый край:    3.50000\n"
              "верхний край:   0.25000;  нижний край:   10.00000");
    EXPECT_EQ(SeriesText(ZeroDirection::Top),
              "Произведите выстрелы в верхний край мишени.\n\nДля завершения пристрелки выбранного направления "
              "нажмите клавишу 'пробел'. Для отмены нажмите клавишу 'ESC'.");
    EXPECT_EQ(ResetText(4), "Пристрелка сброшена для мишени N5");
    EXPECT_EQ(FileLineText("Qorw.pr"), "Файл пристрелки: \"Qorw.pr\"");
    EXPECT_EQ(FileLineText(""), "Файл пристрелки: нет");
}

TEST_F(ZeroingSessionFixture, ZeroingFileNamesStayInTheProgramFolder) {
    EXPECT_EQ(ZeroingFilePath("Тир 2"), home.File("Тир 2.pr"));
    for (const char* name : {"", "../Тир", "/etc/Тир", "Папка/Тир", "..\\Тир"})
        EXPECT_EQ(ZeroingFilePath(name), "") << name;
    ZeroingSession session;
    session.SetFileName("Qorw.pr");
    // A name that already ends in .pr gets no second extension.
    EXPECT_EQ(session.FilePath(), home.File("Qorw.pr"));
    session.SetFileName("/tmp/x.pr");
    EXPECT_EQ(session.FilePath(), "/tmp/x.pr") << "a path from the save dialog is taken as it is";
}

TEST_F(ZeroingSessionFixture, EditorListsFilesAndSelectsThePassedOneOrQorw) {
    home.Write("Qorw.pr", "");
    home.Write("Тир.PR", "");
    home.Write("Тир2.pr", "");
    home.Write("other.txt", "");
    // Files whose extension is .pr in any case are listed with the extension stripped, so Тир.PR
    // shows as Тир and other.txt is left out.
    const std::vector<std::string> names = CoefficientEditor::FileNames();
    EXPECT_EQ(names, (std::vector<std::string>{"Qorw", "Тир", "Тир2"}));
    // InitialEntry takes the name with or without .pr and matches it ignoring case, Cyrillic
    // included; an empty name picks entry 0, here Qorw, and an unknown one gives -1.
    EXPECT_EQ(CoefficientEditor::InitialEntry(names, ""), 0);
    EXPECT_EQ(CoefficientEditor::InitialEntry(names, "Тир2.pr"), 2);
    EXPECT_EQ(CoefficientEditor::InitialEntry(names, "Тир"), 1);
    EXPECT_EQ(CoefficientEditor::InitialEntry(names, "тир"), 1) << "names are matched ignoring case";
    EXPECT_EQ(CoefficientEditor::InitialEntry(names, "ТИР2.PR"), 2);
    EXPECT_EQ(CoefficientEditor::InitialEntry(names, "Нет.pr"), -1);
}

TEST_F(ZeroingSessionFixture, EditorEditsByTextAndWritesFiveLinesOnlyWhenAFileIsNamed) {
    g_zeroingTable[1][0].offsetX = 1.234;
    g_zeroingTable[1][0].reserved[2] = 9;
    CoefficientEditor editor(1);
    // Show gives the shown target's six fields with two decimals, so 1.234 appears as 1.23; the
    // four reserved values are not among the texts.
    EXPECT_EQ(editor.Show(), (CoefficientEditor::Texts{"1.23", "0.00", "4.00", "4.00", "4.00", "4.00"}));

    // Target 2 edited, then 3 shown and edited, then back: the edits of both are kept.
    editor.SelectTarget(2, {"-7", "8", "4,5", "abc", "1e1", " 2.5x"});
    // SelectTarget first parses the texts into target 1's edited record in the order offsetX,
    // offsetY, left, right, top, bottom, so "-7" becomes offsetX, and only then shows target 2.
    EXPECT_EQ(editor.Record(1).scaleLeft, 4) << "atof stops at the comma";
    EXPECT_EQ(editor.Record(1).scaleRight, 0) << "not a number";
    EXPECT_EQ(editor.Record(1).scaleTop, 10);
    EXPECT_EQ(editor.Record(1).scaleBottom, 2.5);
    // reserved[2] has no text box, so it keeps the value copied from the live table.
    EXPECT_EQ(editor.Record(1).reserved[2], 9);
    // ResetTarget resets the record now shown, target index 2.
    editor.ResetTarget();
    EXPECT_EQ(editor.Record(2), kDefault);
    EXPECT_EQ(g_zeroingTable[1][0].offsetX, 1.234) << "nothing reaches the live table before OK";

    // OK without a file named: the live table only.
    EXPECT_EQ(editor.Accept(editor.Show(), "Qorw"), CoefficientEditor::AcceptResult::Done);
    // Accept parses the texts into the shown record and copies the edited records to the live
    // table, so target 1's -7 arrives; with no file chosen no file is written and Qorw.pr stays
    // empty.
    EXPECT_EQ(g_zeroingTable[1][0].offsetX, -7);
    EXPECT_EQ(home.Read("Qorw.pr"), "");

    // A typed name: a fresh file of ":1" to ":5"; a folder in the name is refused and changes nothing.
    g_zeroingTable[0][1].offsetX = 51;
    CoefficientEditor typed(0);
    typed.MarkFileChosen();
    // After MarkFileChosen, Accept writes a file; a name that leaves the program folder is BadName
    // and nothing reaches the live table.
    EXPECT_EQ(typed.Accept({"3", "0", "4", "4", "4", "4"}, "../Тир"), CoefficientEditor::AcceptResult::BadName);
    EXPECT_EQ(g_zeroingTable[0][0], kDefault);
    EXPECT_EQ(typed.Accept({"3", "0", "4", "4", "4", "4"}, "Тир"), CoefficientEditor::AcceptResult::Done);
    std::string five;
    // The fresh file holds just the five channel-0 records of the live table, so channel 1's
    // offset 51 set above is not written.
    for (int t = 0; t < kZeroingTargets; ++t) five += FormatZeroingRecord(t + 1, g_zeroingTable[t][0]);
    EXPECT_EQ(home.Read("Тир.pr"), five);
    EXPECT_EQ(g_zeroingTable[0][0].offsetX, 3);

    // A file that cannot be written leaves the live table as it was.
    home.Write("Папка.pr/x", "");  // a folder where the file should go
    CoefficientEditor blocked(0);
    blocked.MarkFileChosen();
    // The write fails because Папка.pr is a folder, and Accept then keeps the live offset at 3
    // rather than 99.
    EXPECT_EQ(blocked.Accept({"99", "0", "4", "4", "4", "4"}, "Папка"), CoefficientEditor::AcceptResult::WriteFailed);
    EXPECT_EQ(g_zeroingTable[0][0].offsetX, 3);
}

TEST_F(ZeroingSessionFixture, EditorsOkOnAChosenFileReplacesChannelZeroAndKeepsTheOtherRecords) {
    std::string ten;
    for (int t = 0; t < kZeroingTargets; ++t) {
        ZeroingCoeffs first, second;
        first.offsetX = t + 1;
        second.offsetX = t + 51;
        // Ten records, one per target and channel: channel 0 numbered t + 1 with offsetX t + 1,
        // channel 1 numbered t + 51 with offsetX t + 51.
        ten += FormatZeroingRecord(t + 1, first) + FormatZeroingRecord(t + 51, second);
    }
    home.Write("Тир.pr", ten);
    CoefficientEditor editor(2);
    // ChooseFile loads the file into the live table, so Accept starts from those values and only
    // target index 2 gets -8.
    editor.ChooseFile("Тир");
    EXPECT_EQ(editor.Accept({"-8", "0", "4", "4", "4", "4"}, "Тир"), CoefficientEditor::AcceptResult::Done);
    for (auto& target : g_zeroingTable)
        for (ZeroingCoeffs& c : target) ResetZeroingRecord(c);
    LoadZeroingFileAllTargets(home.File("Тир.pr"));
    for (int t = 0; t < kZeroingTargets; ++t) {
        EXPECT_EQ(g_zeroingTable[t][0].offsetX, t == 2 ? -8 : t + 1) << "target " << t + 1;
        EXPECT_EQ(g_zeroingTable[t][1].offsetX, t + 51) << "the second channel of target " << t + 1;
    }
    EXPECT_EQ(std::count(ten.begin(), ten.end(), '\n'), 10);
    const std::string written = home.Read("Тир.pr");
    // Still ten lines: target 3's channel-0 line is replaced, not added, and every channel-1 line
    // stays.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 10) << written;
}

TEST_F(ZeroingSessionFixture, ChoosingAFileLoadsItIntoTheLiveTableAtOnce) {
    // The first line sets all six shown fields of target 2; the second sets only offsetX of its
    // channel-1 record 52.
    home.Write("Тир.pr", ":2 5 6 7 8 9 10\n:52 -1\n");
    CoefficientEditor editor(1);
    editor.ChooseFile("Тир");
    EXPECT_TRUE(editor.FileChosen());
    EXPECT_EQ(g_zeroingTable[1][0].offsetX, 5);
    EXPECT_EQ(g_zeroingTable[1][1].offsetX, -1) << "both channels";
    EXPECT_EQ(editor.Show(), (CoefficientEditor::Texts{"5.00", "6.00", "7.00", "8.00", "9.00", "10.00"}));
}
