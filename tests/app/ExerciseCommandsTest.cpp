// The main frame's exercise list, new, edit and active-target commands, and the instructor's
// round through them on a console started without an automatic load.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>

#include "active/ActiveTargetsDialog.h"
#include "active/ActiveTargetsListDialog.h"
#include "cli/CliRun.h"
#include "config/ExerciseEditorDialog.h"
#include "config/ExerciseFile.h"
#include "config/ExerciseListDialog.h"
#include "config/MainFrame.h"
#include "config/Settings.h"
#include "config/SoundList.h"
#include "engine/Exercise.h"
#include "link/LinkState.h"
#include "platform/KeyState.h"
#include "support/AccessibleFind.h"
#include "support/AnsweringDialogs.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/TargetType.h"
#include "targets/TargetWnd.h"

using namespace qorw;
using qorw::test::Named;

namespace {

// A program folder with two exercises and no trainer.
struct Range {
    // COM0 through COM20 (21 names) all lead to a path that does not exist, so no port can find a
    // trainer.
    Range() {
        for (int n = 0; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
        home.Write("Exercises/Comment.txt", "Упражнения тира\n");
        home.Write("Exercises/Два.exc", "TargetTypes = 1 2\nTime = 5\n");
        home.Write("Exercises/Одна.exc", "TargetTypes = 0 0 3\n");
        home.Write("Qorw.pr", "");
        // The settings are global and outlive each test, so they are reset to defaults here and
        // the remembered exercise name is cleared.
        SetDefaultSettings(g_settings);
        g_settings.LastExerciseName.clear();
        BuildTargetTypeList();
        g_soundList = {"Выстрел_ПМ", "Стрельба_закончена", "Три_сигнала"};
        ResetLinkData();
        keys::Clear();
        ResetExerciseDescription(g_workingDescription, true);
    }
    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    qorw::test::RecordingSoundPlayer sounds;
};

// Range is a base class and frame is a member, so Range's constructor resets all the globals
// before CMainFrame is built.
struct CommandsFixture : ::testing::Test, Range {
    CommandsFixture() {
        frame.resize(1000, 700);
        frame.show();
    }
    int TargetWindows() { return int(frame.Workspace()->findChildren<CTargetWnd*>().size()); }
    // ASSERT_* inside this helper returns only from the helper, so the calling test goes on after
    // a missing or disabled command and reports that failure.
    void Trigger(int command) {
        QAction* action = frame.CommandAction(command);
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }
    qorw::test::AnsweringDialogs dialogs;
    // dialogs is declared before frame, so it is built first and destroyed after the frame that
    // points to it.
    CMainFrame frame{&dialogs};
};

}  // namespace

TEST_F(CommandsFixture, StartUpWithoutAutomaticLoadOpensTheListAndListReplacesIt) {
    frame.OpenAtStartup();
    QPointer<CDialogExecList> first = frame.ExerciseList();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(frame.ExerciseMenuShown());

    Trigger(CMainFrame::kExerciseList);
    // A QPointer turns null when its object is destroyed. The list's second opening must therefore
    // destroy the first list, not hide it.
    EXPECT_EQ(first, nullptr) << "the open list is destroyed";
    ASSERT_NE(frame.ExerciseList(), nullptr);
    EXPECT_TRUE(frame.ExerciseList()->isVisible());

    dialogs.exercise = home.File("Exercises/Два.exc");
    Trigger(CMainFrame::kLoadExercise);
    QPointer<CDialogExecList> second = frame.ExerciseList();
    Trigger(CMainFrame::kExerciseList);  // from menu 132 too
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(frame.ExerciseList(), nullptr);

    frame.close();
    EXPECT_EQ(frame.ExerciseList(), nullptr) << "closing the main window destroys the list";
}

TEST_F(CommandsFixture, NewExerciseIsPreparedFirstAndSavedWhenAFileIsChosen) {
    // This editor answer cancels, as the following checks show: no exercise is loaded and qorw.cfg
    // stays empty.
    dialogs.modal = qorw::test::EditorAnswer(nullptr, false);
    Trigger(CMainFrame::kNewExercise);
    EXPECT_EQ(frame.Exercise(), nullptr);
    EXPECT_EQ(home.Read("qorw.cfg"), "") << "cancel changes nothing";

    // OK in the editor, cancel in the file dialog: loaded, not saved, settings written.
    dialogs.modal = qorw::test::EditorAnswer([](ExerciseDescription& d) {
        // This gives types 0, 2, 2 in the first three slots, with the rest 0. Two slots are
        // non-zero, so two target windows open, and the file is later written as "0 2 2 0 0".
        d.TargetTypes[0] = 0;
        d.TargetTypes[1] = d.TargetTypes[2] = 2;
        d.WindowStored[1] = 1;
    });
    Trigger(CMainFrame::kNewExercise);
    ASSERT_NE(frame.Exercise(), nullptr);
    EXPECT_TRUE(frame.ExerciseMenuShown());
    EXPECT_EQ(TargetWindows(), 2);
    EXPECT_TRUE(frame.Exercise()->Path().empty());
    EXPECT_NE(home.Read("qorw.cfg"), "");
    EXPECT_EQ(dialogs.saveInitial, "Введите название упражнения");
    EXPECT_EQ(dialogs.saveFolder, home.File("Exercises"));
    EXPECT_EQ(frame.Exercise()->description.WindowStored[1], 0) << "a new exercise takes the computed layout";

    // With a file chosen it is written there and remembered.
    dialogs.saveAnswer = home.File("Exercises/Пара.exc");
    // The same editor answer now meets a file answer, so the exercise is written to Пара.exc and
    // becomes LastExerciseName.
    Trigger(CMainFrame::kNewExercise);
    EXPECT_NE(home.Read("Exercises/Пара.exc").find("TargetTypes = 0 2 2 0 0\n"), std::string::npos);
    EXPECT_EQ(g_settings.LastExerciseName, home.File("Exercises/Пара.exc"));
    EXPECT_EQ(frame.Exercise()->Path(), home.File("Exercises/Пара.exc"));
    EXPECT_EQ(frame.PaneText(1).toStdString(), home.File("Exercises/Пара.exc")) << "the status bar names the file";
    EXPECT_TRUE(messages.Messages().empty());

    // A folder that cannot be written says so.
    dialogs.saveAnswer = home.File("Нет папки/Пара.exc");
    Trigger(CMainFrame::kNewExercise);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Не удается записать файл!");
}

TEST_F(CommandsFixture, EditWritesBackToTheExercisesOwnFile) {
    dialogs.exercise = home.File("Exercises/Два.exc");
    Trigger(CMainFrame::kLoadExercise);
    // -1 is a value the editor never sees. Reading 5 afterwards proves the editor started from
    // Два.exc's "Time = 5".
    int32_t timeSeen = -1;
    const auto change = [&timeSeen](ExerciseDescription& d) {
        timeSeen = d.Time;
        d.Time = 30;
        d.TargetTypes[1] = 0;
    };
    dialogs.modal = qorw::test::EditorAnswer(change);
    Trigger(CMainFrame::kEditExercise);
    EXPECT_EQ(timeSeen, 5) << "the editor starts from the loaded exercise";
    EXPECT_EQ(dialogs.saveAsked, 0);
    // Два.exc has types 1 2. Setting slot 1 to 0 leaves one window, and the file is written back
    // as "1 0 0 0 0" with no save dialog asked.
    EXPECT_EQ(TargetWindows(), 1);
    const std::string written = home.Read("Exercises/Два.exc");
    EXPECT_NE(written.find("Time = 30\n"), std::string::npos) << written;
    EXPECT_NE(written.find("TargetTypes = 1 0 0 0 0\n"), std::string::npos);
    EXPECT_EQ(frame.PaneText(1).toStdString(), home.File("Exercises/Два.exc"));

    // Cancel changes nothing.
    dialogs.modal = qorw::test::EditorAnswer(change, false);
    Trigger(CMainFrame::kEditExercise);
    EXPECT_EQ(home.Read("Exercises/Два.exc"), written);

    // An exercise never saved asks where to go instead of losing the change.
    dialogs.modal = qorw::test::EditorAnswer(change);
    // With no save answer the new exercise stays without a path. The next edit must then ask for a
    // file and write Наконец.exc.
    dialogs.saveAnswer.reset();
    Trigger(CMainFrame::kNewExercise);
    dialogs.saveAnswer = home.File("Exercises/Наконец.exc");
    Trigger(CMainFrame::kEditExercise);
    EXPECT_NE(home.Read("Exercises/Наконец.exc").find("Time = 30\n"), std::string::npos);
}

// The modal answer counts only list dialogs and accepts every dialog. One list is expected before
// an exercise is loaded and one after, so the count must be 2.
TEST_F(CommandsFixture, ActiveTargetsOpenTheProgrammeListFromBothMenus) {
    int lists = 0;
    dialogs.modal = [&lists](QDialog& d) {
        lists += qobject_cast<CDialogActiveTargetsList*>(&d) != nullptr;
        return int(QDialog::Accepted);
    };
    Trigger(CMainFrame::kActiveTargets);
    dialogs.exercise = home.File("Exercises/Одна.exc");
    Trigger(CMainFrame::kLoadExercise);
    Trigger(CMainFrame::kActiveTargets);
    EXPECT_EQ(lists, 2);
}

namespace {

// The console's own dialogs, with only the platform's file dialogs answered.
struct FileAnswers : QtFrameDialogs {
    // Every file dialog takes the next queued answer in order. An empty queue answers nullopt,
    // just as when the dialog is cancelled.
    std::optional<std::string> OpenExerciseFile(QWidget*, const std::string&) override { return Next(); }
    std::optional<std::string> SaveExerciseFile(QWidget*, const std::string&, const std::string&) override {
        return Next();
    }
    std::optional<std::string> ChooseFile(QWidget*, const FileRequest&) override { return Next(); }
    std::optional<std::string> Next() {
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<std::string>> answers;
};

// Runs `user` on the modal dialog of type D once it is open; a user that fails leaves it
// with cancel, so the test goes on instead of waiting for ever.
template <class D>
void WhenOpen(const std::function<void(D&)>& user) {
    // A zero-delay timer runs only once an event loop spins. The trigger that follows blocks in
    // the modal dialog's own loop, so this runs with the dialog open. A failing ASSERT leaves only
    // the lambda, and the reject below still closes a dialog left open.
    QTimer::singleShot(0, [user] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        try {
            user(*dialog);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (dialog->isVisible()) dialog->reject();
    });
}

void SelectEntry(QListWidget* list, const QString& name) {
    // Exactly one entry must match the name exactly. Selecting it is what loads or targets the
    // exercise in the list dialog.
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    list->setCurrentItem(items.first());
}

void Picture(QWidget& w, const char* name) {
    // Screenshots go into the test output folder as instructor-<name>.png; the checks do not read
    // them.
    w.grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "instructor-" + name + ".png"));
}

}  // namespace

TEST(InstructorRound, ChoosesCreatesChangesDeletesAndWritesAProgramme) {
    Range range;
    qorw::test::TempHome& home = range.home;
    FileAnswers files;
    CMainFrame frame{&files};
    frame.resize(1100, 760);
    frame.show();
    // With automatic load off, OpenAtStartup opens the exercise list on its own.
    g_settings.AutoLoadExercise = 0;
    frame.OpenAtStartup();

    // Choose: the list opened by itself; selecting loads the exercise.
    CDialogExecList* list = frame.ExerciseList();
    ASSERT_NE(list, nullptr);
    auto* exercises = Named<QListWidget>(list, "Упражнения");
    SelectEntry(exercises, "Два");
    ASSERT_NE(frame.Exercise(), nullptr);
    // Два.exc has two non-zero target types, so two targets are in use.
    EXPECT_EQ(frame.Exercise()->TargetsInUse(), 2);
    Picture(frame, "chosen");
    Picture(*list, "list");

    // Create: "Новое..." in the real editor, saved as "Новое".
    files.answers = {home.File("Exercises/Новое.exc")};
    WhenOpen<CDialogNewExec>([](CDialogNewExec& editor) {
        // The third shooter is added to the default types. The result is "1 2 1 0 0" and three
        // targets in use. Shot-count index 2 is the entry reading "10", as the edit step confirms.
        Named<QCheckBox>(&editor, "Стрелок 3")->setChecked(true);
        Named<QComboBox>(&editor, "Выберите количество выстрелов: ")->setCurrentIndex(2);
        Picture(editor, "editor");
        Named<QPushButton>(&editor, "Сохранить и выйти")->click();
    });
    frame.CommandAction(CMainFrame::kNewExercise)->trigger();
    std::string written = home.Read("Exercises/Новое.exc");
    EXPECT_NE(written.find("TargetTypes = 1 2 1 0 0\n"), std::string::npos) << written;
    EXPECT_NE(written.find("NumShoots = 10\n"), std::string::npos);
    ASSERT_NE(frame.Exercise(), nullptr);
    EXPECT_EQ(frame.Exercise()->TargetsInUse(), 3);

    // Change: "Изменить..." gives it ten seconds.
    WhenOpen<CDialogNewExec>([](CDialogNewExec& editor) {
        EXPECT_EQ(Named<QComboBox>(&editor, "Выберите количество выстрелов: ")->currentText(), "10");
        // Time entry index 1 gives "Time = 10" in the file, written back without a save dialog
        // because the exercise already has its file.
        Named<QComboBox>(&editor, "Выберите время стрельбы: ")->setCurrentIndex(1);
        Named<QPushButton>(&editor, "Сохранить и выйти")->click();
    });
    frame.CommandAction(CMainFrame::kEditExercise)->trigger();
    EXPECT_NE(home.Read("Exercises/Новое.exc").find("Time = 10\n"), std::string::npos);

    // Delete: a fresh list offers it; "Удалить" removes it.
    frame.CommandAction(CMainFrame::kExerciseList)->trigger();
    list = frame.ExerciseList();
    exercises = Named<QListWidget>(list, "Упражнения");
    SelectEntry(exercises, "Новое");
    Named<QPushButton>(list, "Удалить")->click();
    EXPECT_FALSE(std::filesystem::exists(home.File("Exercises/Новое.exc")));
    EXPECT_TRUE(exercises->findItems("Новое", Qt::MatchExactly).isEmpty());

    // A programme: "Активные мишени...", "Добавить", three lines, saved as "Стрельба".
    files.answers = {home.File("Стрельба.act")};
    WhenOpen<CDialogActiveTargetsList>([](CDialogActiveTargetsList& programmes) {
        Named<QPushButton>(&programmes, "Добавить")->click();
        // "Добавить" must open exactly one programme editor before its lines are entered.
        ASSERT_EQ(programmes.Editors().size(), 1);
        CDialogActiveTargets& editor = *programmes.Editors().first();
        Named<QLineEdit>(&editor, "Через ")->setText("0");
        Named<QPushButton>(&editor, "Добавить")->click();  // light on target 1
        Named<QLineEdit>(&editor, "Через ")->setText("2.5");
        Named<QRadioButton>(&editor, "Выстрелы мишени")->setChecked(true);
        Named<QPushButton>(&editor, "Добавить")->click();  // after 2.5 s target 1 fires 3 shots
        Named<QRadioButton>(&editor, "Стоп (прекратить действия мишеней)")->setChecked(true);
        Named<QLineEdit>(&editor, "Через ")->setText("1");
        Named<QPushButton>(&editor, "Добавить")->click();
        Picture(editor, "programme");
        Named<QPushButton>(&editor, "Сохранить файл")->click();
        Named<QPushButton>(&programmes, "Выход")->click();
    });
    frame.CommandAction(CMainFrame::kActiveTargets)->trigger();
    // The saved programme is read back through the command-line tool's "act show", so the text
    // checks the file itself, not the dialog.
    const qorw::test::CliResult shown = qorw::test::RunCli("act show Стрельба --home '" + home.Path() + "'");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out,
              "Начало упражнения\n    включить подсветку мишени 1\nЧерез 2.5 сек:\n    выстрелы 1 мишени 3 шт\n"
              "Через 1.0 сек:\nСтоп\n");
    EXPECT_TRUE(range.messages.Messages().empty());
    frame.close();
}
