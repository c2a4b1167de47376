/*
 * Tests the record-and-print dialog CQorPrint and the PrintResult calls that print a shooter's
 * result. RecordFixture writes a comments file and two group files into a fresh program folder,
 * reads group "Взвод 2" and fills a result for target position 2, and each test builds its dialog
 * from that state. The dialog tests check captions and accessible names, refilling of the shooter
 * list on focus, keyboard reach, the digits-only grade and the second-shooter box. The printing
 * tests pass a PrinterChooser that sends the printer to a PDF, then check the return code, the
 * page text, the recorded messages and that earlier files stay untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "config/Groups.h"
#include "support/FileSizeLimit.h"
#include "support/PdfPages.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/QorPrintDialog.h"
#include "targets/ResultPrinting.h"
#include "targets/TargetType.h"

using namespace qorw;
using namespace qorw::test;

namespace {

// Returns the first child of type W whose accessible name equals name, or nullptr, so each control
// is found by the caption a screen reader speaks.
template <class W>
W* Find(QWidget& root, const QString& name) {
    for (W* w : root.findChildren<W*>())
        if (w->accessibleName() == name) return w;
    return nullptr;
}

// Returns the list entries in order, leaving out the edit text, so a list can be compared apart
// from what the box shows.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// A program folder with groups and comments, and a result of target 3 as after a series.
struct RecordFixture : ::testing::Test {
    // SetUp writes the comment and group files into this folder; it is removed when the test ends.
    TempHome home;
    ShooterResult result;
    ExerciseDescription exercise;
    void SetUp() override {
        // The lines end in CRLF, yet the comment list must hold them without the carriage return.
        home.Write("Qorw.cmt", "Отлично\r\nСрыв спуска\r\n");
        home.Write("Groups/Взвод 1.grp", "Иванов И.И.\nПетров П.П.\n");
        home.Write("Groups/Взвод 2.grp", "Сидоров С.С.\n");
        // Emptying the current group before ReadGroup means the shooter list holds only the one
        // name of "Взвод 2".
        g_currentGroup = {};
        ReadGroup(GroupFilePath("Взвод 2"));
        // The printed page names the target type, which a later test checks as "(спортивная)".
        BuildTargetTypeList();
        // Position 2 shows as target N3 in the dialog title and as "(3):" on the printed page.
        ResetShooterResult(result, 2);
        // The date and the time are separated by three spaces; the dialog shows them as "05.09.24"
        // and "10:15:30".
        result.startText = "05.09.24   10:15:30";
        result.shooterName = "Кузнецов К.К.";
        // No file exists for "Взвод 3": the box shows the name while its list holds only the two
        // groups on disk.
        result.groupName = "Взвод 3";
        result.comment = "Хорошо";
        result.shots = 1;
        // A single shot at the centre worth 10, which agrees with totalScore.
        result.shotList[0] = {0, 0, 10, 0};
        result.totalScore = 10;
        // Position 2 is set to the sport target so the page names that type.
        exercise.TargetTypes[2] = kTargetSport;
        exercise.NumShoots = 3;
    }
    // Prints into `pdf` in place of a printer chosen in the print dialog.
    PrinterChooser ToPdf(const std::string& pdf, int* asked = nullptr) {
        // Captures pdf by value and asked by pointer; each call counts one showing of the print
        // dialog, and returning true stands for a printer that was chosen.
        return [pdf, asked](QPrinter& printer) {
            if (asked) ++*asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return true;
        };
    }
};

}  // namespace

TEST_F(RecordFixture, OpensWithTheResultsTextsAndTheLists) {
    CQorPrint dialog(2, &result, false);
    // Position 2 appears as N3 because the title counts targets from one.
    EXPECT_EQ(dialog.windowTitle(), "Запись и печать.    Мишень N3.");
    EXPECT_EQ(dialog.date->text(), "05.09.24");
    EXPECT_EQ(dialog.time->text(), "10:15:30");
    EXPECT_EQ(Find<QComboBox>(dialog, "Группа:"), dialog.group);
    EXPECT_EQ(Find<QComboBox>(dialog, "Стрелок:"), dialog.shooter);
    EXPECT_EQ(Find<QComboBox>(dialog, "Комментарий:"), dialog.comment);
    // Typing happens in the box's edit, which has the focus then: it is named too.
    for (QComboBox* box : {dialog.group, dialog.shooter, dialog.comment})
        EXPECT_EQ(box->lineEdit()->accessibleName(), box->accessibleName());
    EXPECT_EQ(Find<QLineEdit>(dialog, "Оценка:"), dialog.grade);
    EXPECT_EQ(Find<QCheckBox>(dialog, "Второй стрелок"), dialog.second);
    EXPECT_EQ(Find<QLabel>(dialog, "Дата:"), dialog.date);
    EXPECT_EQ(dialog.date->accessibleDescription(), "05.09.24") << "read after its caption";
    EXPECT_EQ(Find<QLabel>(dialog, "Время:"), dialog.time);
    EXPECT_EQ(dialog.time->accessibleDescription(), "10:15:30");
    EXPECT_EQ(dialog.group->currentText(), "Взвод 3");
    EXPECT_EQ(dialog.shooter->currentText(), "Кузнецов К.К.");
    EXPECT_EQ(dialog.comment->currentText(), "Хорошо");
    // Group names come from the .grp files in the Groups folder, shown without the extension.
    EXPECT_EQ(Items(dialog.group), (QStringList{"Взвод 1", "Взвод 2"}));
    EXPECT_EQ(Items(dialog.shooter), QStringList{"Сидоров С.С."}) << "the group read last";
    EXPECT_EQ(Items(dialog.comment), (QStringList{"Отлично", "Срыв спуска"}));
    // The dialog is sized to fit its contents before grab, so the saved picture shows the whole
    // dialog.
    dialog.adjustSize();
    dialog.grab().save(QString::fromStdString(TestOutputDir() + "record-and-print-dialog.png"));

    // Without a result the date and time come from the clock, so only their formats are checked;
    // the third argument true starts with the second-shooter box checked.
    CQorPrint fresh(0, nullptr, true);
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d\\d$").match(fresh.date->text()).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(fresh.time->text()).hasMatch());
    EXPECT_TRUE(fresh.second->isChecked());
}

TEST_F(RecordFixture, TheShooterBoxFollowsTheGroupWheneverItTakesTheFocus) {
    CQorPrint dialog(2, &result, false);
    // The dialog must be shown and active, because the refill depends on the shooter box taking
    // the keyboard focus.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.group->setFocus();
    // Typing a group name does not refill the list by itself; the refill happens when the shooter
    // box takes the focus.
    dialog.group->setEditText("Взвод 1");
    dialog.shooter->setFocus();
    EXPECT_EQ(Items(dialog.shooter), (QStringList{"Иванов И.И.", "Петров П.П."}));
    EXPECT_EQ(dialog.shooter->currentText(), "Кузнецов К.К.") << "the name in the box stays";
    dialog.group->setFocus();
    // A group name with no file behind it leaves the shooter list empty.
    dialog.group->setEditText("Нет такой");
    dialog.shooter->setFocus();
    EXPECT_EQ(dialog.shooter->count(), 0);

    // A group whose file name came from an older installation, in Windows-1251.
    home.Write("Groups/\xD1\xF2\xE0\xF0\xFB\xE9.grp", "Кузнецов К.К.\n");
    // A new dialog reads the Groups folder again, so it lists the file written just before; its
    // name must be decoded from the older encoding before the file can be read.
    CQorPrint again(2, &result, false);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    EXPECT_EQ(Items(again.group), (QStringList{"Взвод 1", "Взвод 2", "Старый"}));
    again.group->setFocus();
    // The entry is chosen by index rather than typed, so a list choice also drives the refill.
    again.group->setCurrentIndex(2);
    again.shooter->setFocus();
    EXPECT_EQ(Items(again.shooter), QStringList{"Кузнецов К.К."});
}

// With the keyboard alone, Down in a box that shows no entry of its list takes the first
// entry, and Down in a box that shows one takes the next: no entry is out of reach.
TEST_F(RecordFixture, TheDownKeyReachesTheFirstEntryOfEveryList) {
    // With no group name, the group box shows no entry of its list, so the first Down takes the
    // first entry.
    result.groupName.clear();
    result.comment = "Срыв спуска";
    CQorPrint dialog(2, &result, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.group->setFocus();
    QTest::keyClick(dialog.group, Qt::Key_Down);
    EXPECT_EQ(dialog.group->currentText(), "Взвод 1");
    QTest::keyClick(dialog.group, Qt::Key_Down);
    EXPECT_EQ(dialog.group->currentText(), "Взвод 2");
    dialog.shooter->setFocus();  // refilled from "Взвод 2"; the name from the result stays shown
    EXPECT_EQ(dialog.shooter->currentText(), "Кузнецов К.К.");
    // The box shows a name that is not in its list, so Down goes to the list's single entry.
    QTest::keyClick(dialog.shooter, Qt::Key_Down);
    EXPECT_EQ(dialog.shooter->currentText(), "Сидоров С.С.");
    dialog.comment->setFocus();
    EXPECT_EQ(dialog.comment->currentText(), "Срыв спуска");
    // The result's comment is the second entry, so Up reaches the first one.
    QTest::keyClick(dialog.comment, Qt::Key_Up);
    EXPECT_EQ(dialog.comment->currentText(), "Отлично");
}

TEST_F(RecordFixture, OkTakesTheTextsAndADigitsOnlyGrade) {
    CQorPrint dialog(2, &result, false);
    dialog.show();
    dialog.shooter->setEditText("Иванов И.И.");
    dialog.comment->setEditText(QString(300, QChar(0x0416)));  // kept whole, however long
    dialog.grade->setFocus();
    // Letters are rejected while typing: "a4b5" leaves "45", and OK reads that as the number 45.
    QTest::keyClicks(dialog.grade, "a4b5");
    EXPECT_EQ(dialog.grade->text(), "45");
    dialog.ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Entered().shooter, "Иванов И.И.");
    // The group box was left alone, so the result's "Взвод 3" is entered even though no file has
    // that name.
    EXPECT_EQ(dialog.Entered().group, "Взвод 3");
    EXPECT_EQ(dialog.Entered().comment, QString(300, QChar(0x0416)).toStdString());
    EXPECT_EQ(dialog.Entered().grade, 45);

    CQorPrint empty(2, &result, false);
    // An empty grade is entered as 0.
    empty.grade->clear();
    empty.ok->click();
    EXPECT_EQ(empty.Entered().grade, 0);
}

TEST_F(RecordFixture, TheSecondShooterBoxIsKeptAtOnceEvenOnExit) {
    CQorPrint dialog(2, &result, false);
    // The state of the box is available as soon as it is clicked, with no OK needed.
    dialog.second->click();
    EXPECT_TRUE(dialog.SecondShooter());
    // "Выход" rejects the dialog, and the second-shooter choice still stays as clicked.
    Find<QPushButton>(dialog, "Выход")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.SecondShooter());
}

TEST_F(RecordFixture, PrintingCopiesTheEntryAndWritesThePage) {
    CQorPrint dialog(2, &result, false);
    dialog.shooter->setEditText("Иванов И.И.");
    dialog.grade->setText("5");
    dialog.ok->click();
    const std::string pdf = TestOutputDir() + "record-and-print.pdf";
    int asked = 0;
    // The third argument false asks the chooser, which is called once. The fourth argument true
    // copies the dialog's entry into the result before printing, as the name and grade checks
    // below show.
    EXPECT_EQ(dialog.PrintResult(exercise, &result, false, true, ToPdf(pdf, &asked)), kPrinted);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(result.shooterName, "Иванов И.И.");
    EXPECT_EQ(result.grade, 5);
    // The page is also saved as a PNG in the output folder, so a person can look at it.
    PdfPageToPng(pdf, TestOutputDir() + "record-and-print");
    const std::vector<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].Find("Иванов"), nullptr);
    EXPECT_NE(pages[0].Find("(3):"), nullptr) << "the position of the result";
    EXPECT_NE(pages[0].Find("(спортивная)"), nullptr);

    // A copy under another name is printed with copying turned off, and it must print exactly as
    // it is.
    ShooterResult untouched = result;
    untouched.shooterName = "Архивный";
    EXPECT_EQ(dialog.PrintResult(exercise, &untouched, false, false, ToPdf(pdf)), kPrinted);
    EXPECT_EQ(untouched.shooterName, "Архивный") << "without copying the result prints as it is";
    EXPECT_NE(ReadPdfPages(pdf).at(0).Find("Архивный"), nullptr);
}

TEST_F(RecordFixture, CancelNoResultAndFailuresReturnTheirCodes) {
    RecordingMessageSink messages;
    const ShooterResult before = result;
    // A chooser that returns false cancels the print, and the fifth argument, which would rename
    // the shooter, is not applied.
    EXPECT_EQ(PrintResult(exercise, &result, false, [](QPrinter&) { return false; },
                          [](ShooterResult& r) { r.shooterName = "x"; }),
              kPrintCancelled);
    EXPECT_EQ(result.shooterName, before.shooterName) << "a cancelled print changes nothing";
    // A null result returns kNoResultToPrint and shows no message, just as cancelling shows none.
    EXPECT_EQ(PrintResult(exercise, nullptr, false, ToPdf(TestOutputDir() + "none.pdf")), kNoResultToPrint);
    EXPECT_TRUE(messages.Messages().empty());

    // A PDF path in a folder that does not exist fails, and one error message gives the file and
    // the reason.
    EXPECT_EQ(PrintResult(exercise, &result, false, ToPdf(home.File("нет/такой/папки.pdf"))), kPrintFailed);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Ошибка вывода документа на печать!\nНе удается записать файл " +
                                               home.File("нет/такой/папки.pdf") + ": файл не найден.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);

    // Printed to a file on a full disk, or to what is no plain file: a failure told, and the page
    // printed before stays whole beside no temporary file.
    home.Write("page.pdf", "earlier page");
    // mkfifo creates a named pipe, a path that exists but is not a plain file.
    ASSERT_EQ(::mkfifo(home.File("pipe.pdf").c_str(), 0600), 0);
    // The folder is listed before the failing prints, so the check afterwards can prove that no
    // temporary file is left behind.
    const std::vector<std::string> entries = FolderEntries(home.Path());
    const std::pair<std::string, std::string> failures[] = {{"page.pdf", "превышен допустимый размер файла"},
                                                            {"pipe.pdf", "это не обычный файл"}};
    for (const auto& [name, reason] : failures) {
        // Each pass limits files to 2048 bytes while it lasts, so a page written to page.pdf
        // exceeds the limit, and the pipe case runs under the same limit.
        FileSizeLimit fullDisk(2048);
        EXPECT_EQ(PrintResult(exercise, &result, false, ToPdf(home.File(name))), kPrintFailed) << name;
        EXPECT_NE(messages.Messages().back().text.find(home.File(name) + ": " + reason), std::string::npos)
            << messages.Messages().back().text;
    }
    // The earlier contents survive, so a failed print does not overwrite the existing file in
    // place.
    EXPECT_EQ(home.Read("page.pdf"), "earlier page");
    EXPECT_EQ(FolderEntries(home.Path()), entries);
}

TEST_F(RecordFixture, TheDefaultPrinterIsTakenWithoutAskingAndNoPrinterIsAFailure) {
    // The test needs a machine with no default printer, so it is skipped otherwise.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    RecordingMessageSink messages;
    int asked = 0;
    // The third argument true takes the default printer without calling the chooser; with none
    // available, the print fails with only the general error text.
    EXPECT_EQ(PrintResult(exercise, &result, true, ToPdf(TestOutputDir() + "never.pdf", &asked)), kPrintFailed);
    EXPECT_EQ(asked, 0) << "no print dialog";
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Ошибка вывода документа на печать!");
}

TEST_F(RecordFixture, ThePrintDialogOffersAPdfFileWhenThereIsNoPrinter) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has printers";
    // A fresh account has no Documents folder yet: the file offered must go where it can be written.
    const QByteArray home = qgetenv("HOME");
    // HOME is pointed at an empty temporary folder while the dialog runs and is restored
    // afterwards.
    QTemporaryDir freshHome;
    qputenv("HOME", freshHome.path().toUtf8());
    QPrinter printer(QPrinter::HighResolution);
    // A zero-delay timer fires inside the modal dialog's event loop; it saves a picture and closes
    // the dialog, which counts as cancelling.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->grab().save(QString::fromStdString(TestOutputDir() + "print-dialog.png"));
        dialog->close();
    });
    EXPECT_FALSE(ShowPrintDialog(printer, nullptr)) << "closed: cancelled";
    qputenv("HOME", home);
    // Even after cancelling, the printer keeps the PDF file name that the dialog offered.
    EXPECT_TRUE(printer.outputFileName().endsWith(".pdf")) << printer.outputFileName().toStdString();
    EXPECT_TRUE(printer.outputFileName().contains("Мишень_"));
    const QFileInfo folder(QFileInfo(printer.outputFileName()).absolutePath());
    EXPECT_TRUE(folder.isDir() && folder.isWritable()) << printer.outputFileName().toStdString();

    // A document that has a name of its own (the archive's table) gives the file that name.
    QPrinter table(QPrinter::HighResolution);
    // A document name replaces the default prefix of the offered file name.
    table.setDocName("Архив стрельб");
    // Closes the dialog as soon as it opens, because only the file name it set is checked.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    ShowPrintDialog(table, nullptr);
    EXPECT_TRUE(QFileInfo(table.outputFileName()).fileName().startsWith("Архив стрельб_"))
        << table.outputFileName().toStdString();
}
