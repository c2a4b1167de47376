/*
 * Drives the Qt exercise editor CDialogNewExec as a user would: it finds controls by accessible
 * name, sets them and clicks buttons. The editor shows g_workingDescription when it is built. It
 * writes the form back into that global on OK and on saving to a file, and Cancel does not undo an
 * earlier save. AnsweringDialogs answers the file and modal dialogs the editor opens,
 * RecordingMessageSink collects the messages shown, and TempHome holds the files the editor lists.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "active/ActiveTargetsListDialog.h"
#include "config/ExerciseEditorDialog.h"
#include "config/ExerciseFile.h"
#include "config/Settings.h"
#include "config/SoundList.h"
#include "support/AccessibleFind.h"
#include "support/AnsweringDialogs.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/TargetType.h"

using namespace qorw;
using qorw::test::Named;

namespace {

// Each test starts with two zeroing files (Qorw.pr and Тир.pr), one active-target programme
// (Пример.act), a built target type list, three sounds in g_soundList and a reset
// g_workingDescription. The editor reads these globals and files when it is built.
struct ExerciseEditorFixture : ::testing::Test {
    ExerciseEditorFixture() {
        home.Write("Qorw.pr", "");
        home.Write("Тир.pr", "");
        home.Write("Пример.act", "1 0\n10\n");
        BuildTargetTypeList();
        g_soundList = {"Выстрел_ПМ", "Стрельба_закончена", "Три_сигнала"};
        ResetExerciseDescription(g_workingDescription, true);
    }
    // Clears the global sound list so the next test starts without these names.
    ~ExerciseEditorFixture() override { g_soundList.clear(); }

    // Controls are looked up by accessible name, given here as UTF-8.
    QComboBox* Combo(CDialogNewExec& d, const char* name) { return Named<QComboBox>(&d, QString::fromUtf8(name)); }
    QLineEdit* Edit(CDialogNewExec& d, const char* name) { return Named<QLineEdit>(&d, QString::fromUtf8(name)); }
    QCheckBox* Box(CDialogNewExec& d, const char* name) { return Named<QCheckBox>(&d, QString::fromUtf8(name)); }
    void Click(CDialogNewExec& d, const char* name) { Named<QPushButton>(&d, QString::fromUtf8(name))->click(); }

    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    // Answers the editor's file and modal dialogs in place of a user.
    qorw::test::AnsweringDialogs dialogs;
};

}  // namespace

TEST_F(ExerciseEditorFixture, ShowsTheWorkingDescriptionInItsSixFramesWithNamedControls) {
    // 7 is not a preset count, so the editor must pick "указать количество" and enable the edit.
    g_workingDescription.NumShoots = 7;
    g_workingDescription.TargetTypes[2] = 99;
    CDialogNewExec d(dialogs);
    EXPECT_EQ(d.windowTitle(), "Новое упражнение");
    d.adjustSize();
    // A picture of the editor, kept in the test output folder.
    d.grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "exercise-editor.png"));

    QStringList frames;
    for (QGroupBox* box : d.findChildren<QGroupBox*>()) frames << box->title();
    EXPECT_EQ(frames, (QStringList{"1) Выберите стрелков и типы мишеней", "2) Настройки стрельбы",
                                   "3) Настройки визуализации", "4) Файл пристрелки", "5) Активная мишень",
                                   "6) Звуки"}));
    // Every control must carry an accessible name. On failure, the controls without one are
    // listed.
    EXPECT_TRUE(qorw::test::UnnamedControls(&d).isEmpty()) << qorw::test::UnnamedControls(&d).join(", ").toStdString();

    EXPECT_EQ(Combo(d, "Выберите количество выстрелов: ")->currentText(), "указать количество");
    EXPECT_TRUE(Edit(d, "Количество выстрелов")->isEnabled());
    EXPECT_EQ(Edit(d, "Количество выстрелов")->text(), "7");
    EXPECT_EQ(Combo(d, "Выберите время стрельбы: ")->currentText(), "время стрельбы не ограничено");
    EXPECT_FALSE(Edit(d, "Время стрельбы, сек")->isEnabled());
    EXPECT_TRUE(Box(d, "Стрелок 1")->isChecked());
    EXPECT_EQ(Combo(d, "Тип мишени, стрелок 1")->currentText(), QString::fromStdString(g_targetTypes[1]));
    EXPECT_TRUE(Box(d, "Стрелок 2")->isEnabled());
    EXPECT_FALSE(Combo(d, "Тип мишени, стрелок 2")->isEnabled());
    // Position 3 holds type 99, which is beyond the type list, so its box is disabled.
    EXPECT_FALSE(Box(d, "Стрелок 3")->isEnabled()) << "a type out of range";
    EXPECT_EQ(Combo(d, "Файл пристрелки")->currentText(), "Qorw <по умолчанию>");
    EXPECT_FALSE(Combo(d, "Файл активных мишеней")->isEnabled());
    EXPECT_EQ(Combo(d, "Начало стрельбы")->currentText(), "Три_сигнала <по умолчанию>");
    EXPECT_EQ(Edit(d, "сек")->text(), "10");
    EXPECT_EQ(Edit(d, "пристрелочных выстрелов")->text(), "3");
    EXPECT_TRUE(Box(d, "Наличие \"срыва курка\"")->isChecked());

    // Leaving with OK: the out-of-range position becomes 0, the sound gets ".wav".
    Click(d, "Сохранить и выйти");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // On OK, the out-of-range 99 becomes 0, the start sound gets ".wav", and the zeroing name
    // loses its "<по умолчанию>" suffix.
    EXPECT_EQ(g_workingDescription.TargetTypes[2], 0);
    EXPECT_EQ(g_workingDescription.NumShoots, 7);
    EXPECT_EQ(g_workingDescription.SoundStart, "Три_сигнала.wav");
    EXPECT_EQ(g_workingDescription.CalibrationFile, "Qorw");
}

TEST_F(ExerciseEditorFixture, ReactionsWhileOpenAndTheValuesTakenOnOk) {
    g_workingDescription.WindowStored[0] = g_workingDescription.WindowStored[1] = 1;
    CDialogNewExec d(dialogs);
    // Time item 1 is 10 seconds, and shots item 3 is the typed count.
    Combo(d, "Выберите время стрельбы: ")->setCurrentIndex(1);  // "10 секунд"
    QComboBox* shots = Combo(d, "Выберите количество выстрелов: ");
    shots->setCurrentIndex(3);
    EXPECT_TRUE(Edit(d, "Количество выстрелов")->isEnabled());
    Edit(d, "Количество выстрелов")->setText("12");

    // Unchecking a shooter disables its type list and clears its WindowStored entry at once,
    // before OK. The other entry stays 1.
    Box(d, "Стрелок 1")->setChecked(false);
    EXPECT_FALSE(Combo(d, "Тип мишени, стрелок 1")->isEnabled());
    EXPECT_EQ(g_workingDescription.WindowStored[0], 0) << "switching a shooter forgets its placement";
    EXPECT_EQ(g_workingDescription.WindowStored[1], 1);
    Box(d, "Стрелок 2")->setChecked(true);
    EXPECT_TRUE(Combo(d, "Тип мишени, стрелок 2")->isEnabled());
    // A newly checked shooter starts on item 0. Choosing item 3 then stores type 4, the item plus
    // one.
    EXPECT_EQ(Combo(d, "Тип мишени, стрелок 2")->currentIndex(), 0);
    Combo(d, "Тип мишени, стрелок 2")->setCurrentIndex(3);

    Box(d, "Включить режим активной мишени")->setChecked(true);
    EXPECT_TRUE(Combo(d, "Файл активных мишеней")->isEnabled());
    // Turning on active-target mode enables the programme list, which holds the one .act file.
    EXPECT_EQ(Combo(d, "Файл активных мишеней")->currentText(), "Пример");
    Combo(d, "Файл пристрелки")->setCurrentText("Тир");
    Box(d, "Повторить серию через")->setChecked(true);
    Edit(d, "сек")->setText("25");

    Click(d, "Сохранить и выйти");
    const ExerciseDescription& w = g_workingDescription;
    EXPECT_EQ(w.Time, 10);
    EXPECT_EQ(w.NumShoots, 12);
    // Shooter 1 is unchecked and gives 0, and shooter 2 gives 4.
    EXPECT_EQ(std::vector<int32_t>(w.TargetTypes, w.TargetTypes + 5), (std::vector<int32_t>{0, 4, 0, 0, 0}));
    EXPECT_EQ(w.FlagSmartTarget, 1);
    EXPECT_EQ(w.SmartTargetFileName, "Пример");
    EXPECT_EQ(w.CalibrationFile, "Тир");
    EXPECT_EQ(w.FlagRepeat, 1);
    EXPECT_EQ(w.RepeatTime, 25);
}

TEST_F(ExerciseEditorFixture, SaveToFileWritesTheExerciseAndStaysOpenCancelKeepsWhatItTook) {
    g_workingDescription.WindowStored[0] = 1;  // no windows: no placement lines
    CDialogNewExec d(dialogs);
    d.show();
    // Item 0 is three shots.
    Combo(d, "Выберите количество выстрелов: ")->setCurrentIndex(0);
    dialogs.saveAnswer = home.File("Exercises/Три выстрела.exc");
    // Writing a file into Exercises makes that folder exist for the save dialog.
    home.Write("Exercises/Comment.txt", "");
    Click(d, "Сохранить в файл...");
    EXPECT_EQ(dialogs.saveInitial, "Введите название упражнения");
    EXPECT_EQ(dialogs.saveFolder, home.File("Exercises"));
    // Saving to a file does not close the editor, and the saved path becomes LastExerciseName.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(g_settings.LastExerciseName, *dialogs.saveAnswer);

    const std::string written = home.Read("Exercises/Три выстрела.exc");
    EXPECT_EQ(written.find("Window"), std::string::npos);
    ExerciseDescription read;
    std::string path;
    ASSERT_EQ(ReadExerciseFile(*dialogs.saveAnswer, read, path), 0);
    // WindowStored is not written to the file, so the read copy gets the working value before the
    // comparison. The match also shows that the save took the form's values into
    // g_workingDescription.
    read.WindowStored[0] = 1;
    EXPECT_EQ(read, g_workingDescription);
    EXPECT_EQ(read.NumShoots, 3);

    // A file that cannot be written says so.
    dialogs.saveAnswer = home.File("Нет папки/x.exc");
    Click(d, "Сохранить в файл...");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Не удается записать файл!");

    Click(d, "Отмена");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // After Cancel, g_workingDescription still has the 3 shots that the earlier save took.
    EXPECT_EQ(g_workingDescription.NumShoots, 3);
}

TEST_F(ExerciseEditorFixture, AddOpensTheProgrammeListAndOffersWhatItSaved) {
    g_workingDescription.FlagSmartTarget = 1;
    CDialogNewExec d(dialogs);
    // Stands in for the programme list dialog. It checks the dialog's type, writes Новая.act as if
    // a programme were saved, and accepts.
    dialogs.modal = [this](QDialog& list) {
        EXPECT_NE(qobject_cast<CDialogActiveTargetsList*>(&list), nullptr);
        home.Write("Новая.act", "10\n");
        return int(QDialog::Accepted);
    };
    Named<QPushButton>(&d, "Добавить")->click();
    EXPECT_EQ(dialogs.opened, 1);
    QComboBox* programmes = Combo(d, "Файл активных мишеней");
    // The list is read again after that dialog closes: two files, with Новая at item 0, while the
    // earlier choice stays selected.
    EXPECT_EQ(programmes->count(), 2);
    EXPECT_EQ(programmes->itemText(0), "Новая");
    EXPECT_EQ(programmes->currentText(), "Пример") << "the choice made before stays";
}
