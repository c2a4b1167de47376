// The coefficient editor driven as a user drives it: typing, switching targets, choosing and
// typing file names, OK and cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "AccessibleFind.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "zeroing/DialogEditCoeffs.h"

namespace qorw {
namespace {

using test::Accessible;

// Value-initialised coefficients, the state a table entry has when nothing has changed it.
const ZeroingCoeffs kDefault{};

struct EditorFixture : ::testing::Test {
    EditorFixture() {
        // Records are ":number values". Record 51 of Тир.pr fills channel 2 of target 1, as
        // `g_zeroingTable[0][1]` shows later.
        home.Write("Qorw.pr", ":2 1.5\n");
        home.Write("Тир.pr", ":1 -3 2 5 6 7 8\n:51 9\n");
        InitZeroingTable();
    }
    // Captions must match exactly, trailing spaces included.
    QLineEdit* Edit(QDialog& d, const char* caption) { return Accessible<QLineEdit>(d, QString::fromUtf8(caption)); }
    // Key presses that carry their text: QTest's key table knows no Cyrillic.
    void Type(QLineEdit* edit, const QString& text) {
        // Selecting everything first makes the typed text replace the field's value instead of
        // being appended to it.
        edit->selectAll();
        for (QChar c : text) {
            // Key code 0 with text: the line edit inserts the text as typed input.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
    }
    test::TempHome home;
    test::RecordingMessageSink messages;
};

}  // namespace

TEST_F(EditorFixture, TypedValuesSurviveTargetSwitchesAndATypedNameGetsFiveLines) {
    // The second argument is a zero-based target index: 1 selects "Мишень 2".
    CDialogEditCoeffs d("", 1);
    EXPECT_EQ(d.windowTitle(), "Изменение коэффициентов пристрелки");
    auto* file = Accessible<QComboBox>(d, "Файл:  ");
    ASSERT_NE(file, nullptr);
    // Two entries, one for each .pr file written by the fixture.
    EXPECT_EQ(file->count(), 2);
    EXPECT_EQ(file->currentText(), "Qorw") << "no name passed: the default file";
    EXPECT_EQ(file->lineEdit()->accessibleName(), "Файл:  ") << "the edit a name is typed into";
    EXPECT_TRUE(Accessible<QRadioButton>(d, "Мишень 2")->isChecked());
    EXPECT_EQ(Edit(d, "Смещение центра по X: ")->text(), "1.50");
    for (const char* caption : {"Смещение центра по Y: ", "Масштаб слева: ", "Масштаб справа: ", "Масштаб сверху: ",
                                "Масштаб снизу: "})
        EXPECT_NE(Edit(d, caption), nullptr);
    d.adjustSize();
    d.grab().save(QString::fromStdString(test::TestOutputDir() + "zeroing-editor.png"));

    // "4,5" becomes 4 because `atof` stops at the comma.
    Type(Edit(d, "Масштаб слева: "), "4,5");
    Type(Edit(d, "Смещение центра по X: "), "-3.5");
    // Each target keeps its typed values while switching: target 3 shows its default 0.00, and
    // target 2 later shows -3.50 again.
    Accessible<QRadioButton>(d, "Мишень 3")->click();
    EXPECT_EQ(Edit(d, "Смещение центра по X: ")->text(), "0.00");
    Type(Edit(d, "Масштаб снизу: "), "2");
    Accessible<QRadioButton>(d, "Мишень 2")->click();
    EXPECT_EQ(Edit(d, "Смещение центра по X: ")->text(), "-3.50");
    EXPECT_EQ(Edit(d, "Масштаб слева: ")->text(), "4.00") << "atof stops at the comma";
    EXPECT_EQ(g_zeroingTable[1][0].offsetX, 1.5) << "nothing in use before OK";

    // A typed name that is not in the list gets a new file on OK, holding the channel-1 records of
    // all `kZeroingTargets` targets.
    Type(file->lineEdit(), "Новый");
    Accessible<QPushButton>(d, "Сохранить и выйти")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(g_zeroingTable[1][0].offsetX, -3.5);
    EXPECT_EQ(g_zeroingTable[1][0].scaleLeft, 4);
    EXPECT_EQ(g_zeroingTable[2][0].scaleBottom, 2);
    const std::string written = home.Read("Новый.pr");
    std::string five;
    for (int t = 0; t < kZeroingTargets; ++t) five += FormatZeroingRecord(t + 1, g_zeroingTable[t][0]);
    EXPECT_EQ(written, five);
}

TEST_F(EditorFixture, AChosenFileIsInUseAtOnceAndStaysAfterCancel) {
    CDialogEditCoeffs d("Тир.pr", 0);
    auto* file = Accessible<QComboBox>(d, "Файл:  ");
    EXPECT_EQ(file->currentText(), "Тир") << "the passed file is selected";
    EXPECT_EQ(Edit(d, "Смещение центра по X: ")->text(), "0.00") << "the live table, not the file, until chosen";

    // Emitting `activated` directly acts as a user's choice. It loads Тир.pr into the live table
    // at once: record 1 goes to channel 1 of target 1 and record 51 to channel 2.
    file->activated(file->findText("Тир"));
    EXPECT_EQ(g_zeroingTable[0][0].offsetX, -3);
    EXPECT_EQ(g_zeroingTable[0][1].offsetX, 9);
    EXPECT_EQ(Edit(d, "Масштаб слева: ")->text(), "5.00");
    // The reset puts the editor's fields back to defaults, where the left scale is 4.
    Accessible<QPushButton>(d, "Сбросить пристрелку")->click();
    EXPECT_EQ(Edit(d, "Масштаб слева: ")->text(), "4.00");
    Accessible<QPushButton>(d, "Выйти без сохранения")->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Cancel drops the reset but not the file load that happened on choosing.
    EXPECT_EQ(g_zeroingTable[0][0].offsetX, -3) << "the chosen file stays in use; the reset went with the cancel";
}

TEST_F(EditorFixture, ANameWithAFolderIsRefusedAndTheDialogStays) {
    CDialogEditCoeffs d("", 0);
    // Shown so that `isVisible` can tell whether the refusal kept the dialog open.
    d.show();
    Type(Edit(d, "Смещение центра по X: "), "7");
    // A name with a folder part gets one error box; the typed 7 never reaches the table.
    Type(Accessible<QComboBox>(d, "Файл:  ")->lineEdit(), "../Тир");
    Accessible<QPushButton>(d, "Сохранить и выйти")->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "Ошибка");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(g_zeroingTable[0][0], kDefault);
    EXPECT_NE(d.result(), QDialog::Accepted);
}

}  // namespace qorw
