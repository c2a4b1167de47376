/*
 * GUI tests for the exercise list dialog opened from `CMainFrame`. The fixture fills a temporary
 * home with port files, category comments and exercise files, resets the global settings, target
 * types, link data, keys and working description, then shows the frame and its list. Controls are
 * looked up by accessible name. Message boxes, file and editor dialogs are answered by
 * `RecordingMessageSink` and `AnsweringDialogs`, which also record what was asked. Tests select
 * entries and click buttons, then check the files on disk, the frame's loaded exercise, its target
 * windows and the pane text with its formatting.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <filesystem>

#include "config/ExerciseFile.h"
#include "config/ExerciseListDialog.h"
#include "config/MainFrame.h"
#include "config/Settings.h"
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

// The second category's folder, relative to the home.
const char kExam[] = "Exercises/Упражнения для экзаменов в DUZ/";

struct ExerciseListFixture : ::testing::Test {
    ExerciseListFixture() {
        // Twenty-one port files, COM0 to COM20, all naming a path that does not exist.
        for (int n = 0; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
        // The third line has no line end; the first test checks it is not shown.
        home.Write("Exercises/Comment.txt", "Упражнения тира\nВторая строка\nТретья без конца строки");
        // `Два` has two nonzero target types and `Б одна` one; the selection tests count target
        // windows from these.
        home.Write("Exercises/Два.exc", "TargetTypes = 1 2\nFlagRepeat = 1\n");
        home.Write("Exercises/Б одна.exc", "TargetTypes = 0 0 3\nTime = 20\n");
        home.Write("Exercises/а первая.exc", "NumShoots = 5\n");
        home.Write(std::string(kExam) + "Зачёт.exc", "NumShoots = 10\n");
        home.Write(std::string(kExam) + "Comment.txt", "Экзамены\n");
        // Globals are reset here, after the members are built, because the frame reads them when
        // the list is shown.
        SetDefaultSettings(g_settings);
        BuildTargetTypeList();
        ResetLinkData();
        keys::Clear();
        ResetExerciseDescription(g_workingDescription, true);
        frame.resize(1000, 700);
        frame.show();
        frame.ShowExerciseList();
    }

    // Valid only after `ShowExerciseList` has created the dialog, which the constructor ensures.
    CDialogExecList& List() { return *frame.ExerciseList(); }
    QListWidget* Exercises() { return Named<QListWidget>(&List(), "Упражнения"); }
    QTextEdit* Pane() { return Named<QTextEdit>(&List(), "Выбранное упражнение:"); }
    QPushButton* Button(const char* text) { return Named<QPushButton>(&List(), QString::fromUtf8(text)); }
    QStringList Names() {
        QStringList names;
        for (int i = 0; i < Exercises()->count(); ++i) names << Exercises()->item(i)->text();
        return names;
    }
    // Requires exactly one exact match. Making it the current item is what triggers loading, as
    // the selection tests show.
    void Select(const char* name) {
        const auto items = Exercises()->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        Exercises()->setCurrentItem(items.first());
    }
    // Counts the frame's target windows, one per nonzero target type of the loaded exercise in
    // these tests.
    int TargetWindows() { return int(frame.Workspace()->findChildren<CTargetWnd*>().size()); }
    // The pane's paragraphs.
    QStringList Paragraphs() {
        QStringList lines;
        for (QTextBlock b = Pane()->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
        return lines;
    }
    // The format of the first character of text in the pane.
    QTextCharFormat FormatOf(const QString& text) {
        QTextCursor c = Pane()->document()->find(text);
        EXPECT_FALSE(c.isNull()) << text.toStdString();
        // `QTextCursor::charFormat` reports the character before the cursor, so moving one past
        // the match start gives the first matched character's format.
        c.setPosition(c.selectionStart() + 1);
        return c.charFormat();
    }

    // Members are built in declaration order: the home exists before anything reads files, and
    // `dialogs` exists before `frame` takes its address.
    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    qorw::test::RecordingSoundPlayer sounds;
    qorw::test::AnsweringDialogs dialogs;
    CMainFrame frame{&dialogs};
};

}  // namespace

TEST_F(ExerciseListFixture, ShowsTheCategoryCommentAndItsSortedExercises) {
    EXPECT_EQ(List().windowTitle(), "Список упражнений");
    EXPECT_TRUE(List().isVisible());
    // No unnamed controls, so every control can be found by accessible name.
    EXPECT_TRUE(qorw::test::UnnamedControls(&List()).isEmpty());
    QComboBox* categories = Named<QComboBox>(&List(), "Категория упражнений");
    EXPECT_EQ(categories->count(), 2);
    EXPECT_EQ(categories->currentText(), "Упражнения пользователя");
    // Shown in alphabetical order, `а`, `Б`, `Д`, unlike the byte order that `ListExercises`
    // gives.
    EXPECT_EQ(Names(), (QStringList{"а первая", "Б одна", "Два"}));
    EXPECT_FALSE(Button("Изменить")->isEnabled());
    EXPECT_FALSE(Button("Удалить")->isEnabled());

    // The first line a heading (bold, underlined, centred, after the blank), the second plain;
    // the last line has no line end and is not shown.
    EXPECT_EQ(Paragraphs().mid(0, 2), (QStringList{" Упражнения тира", "Вторая строка"}));
    EXPECT_FALSE(Pane()->toPlainText().contains("Третья"));
    const QTextCharFormat heading = FormatOf("Упражнения тира");
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_TRUE(heading.fontUnderline());
    EXPECT_EQ(Pane()->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat plain = FormatOf("Вторая строка");
    EXPECT_NE(plain.fontWeight(), QFont::Bold);
    EXPECT_FALSE(plain.fontUnderline());
    EXPECT_EQ(Pane()->document()->begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    List().adjustSize();
    // A picture of the dialog is saved to the test output folder for inspection.
    List().grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "exercise-list.png"));

    // Switching category replaces both the list and the comment shown in the pane.
    categories->setCurrentIndex(1);
    EXPECT_EQ(Names(), QStringList{"Зачёт"});
    EXPECT_EQ(Paragraphs().first(), " Экзамены");
}

TEST_F(ExerciseListFixture, SelectingLoadsTheExerciseAndDescribesIt) {
    // Selecting loads the file into the frame: menu shown, one window for each of targets 1 and 2,
    // and Edit and Delete enabled.
    Select("Два");
    ASSERT_NE(frame.Exercise(), nullptr);
    EXPECT_TRUE(frame.ExerciseMenuShown());
    EXPECT_EQ(TargetWindows(), 2);
    EXPECT_EQ(frame.Exercise()->Path(), home.File("Exercises/Два.exc"));
    EXPECT_TRUE(Button("Изменить")->isEnabled());
    EXPECT_TRUE(Button("Удалить")->isEnabled());
    const QString text = Pane()->toPlainText();
    // The pane starts with a blank, and the target list is padded with zeros to five entries.
    EXPECT_TRUE(text.startsWith(" Название: Два\nТипы мишеней: 1 2 0 0 0\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nВремя стрельбы: не ограничено\n"));
    EXPECT_TRUE(text.contains("\nПовторять серию: да\n"));
    EXPECT_TRUE(text.contains("\nПеренос огня: нет\n"));
    // Labels plain, values bold.
    EXPECT_NE(FormatOf("Повторять серию").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf("не ограничено").fontWeight(), QFont::Bold);
    List().grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "exercise-list-selected.png"));

    // A new selection replaces the target windows: `Б одна` has one nonzero type.
    Select("Б одна");
    EXPECT_EQ(TargetWindows(), 1);
    EXPECT_TRUE(Pane()->toPlainText().contains("Время стрельбы: 20 сек."));
    EXPECT_TRUE(messages.Messages().empty());
}

// The list still holds `Б одна` after its file is removed. Selecting it drops the loaded exercise
// and its windows and brings back the category comment, without any message.
TEST_F(ExerciseListFixture, AFileDeletedOutsideLeavesNoExerciseAndSaysNothing) {
    Select("Два");
    std::remove(home.File("Exercises/Б одна.exc").c_str());
    Select("Б одна");
    EXPECT_EQ(frame.Exercise(), nullptr);
    EXPECT_FALSE(frame.ExerciseMenuShown());
    EXPECT_EQ(TargetWindows(), 0);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(Paragraphs().first() == " Упражнения тира") << "the comment, not the last description";

    // Nothing loaded to change: said so, nothing written.
    Button("Изменить")->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Выбранное упражнение не загружено.");
    EXPECT_EQ(dialogs.opened, 0);

    // Its removal fails: reported, and the entry stays.
    Button("Удалить")->click();
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_NE(messages.Messages()[1].text.find("файл не найден"), std::string::npos) << messages.Messages()[1].text;
    EXPECT_TRUE(Names().contains("Б одна"));

    // Deleting an entry that loads removes both file and entry. Nothing is left selected, so
    // Delete becomes disabled, and no message is added.
    Select("а первая");
    Button("Удалить")->click();
    EXPECT_FALSE(std::filesystem::exists(home.File("Exercises/а первая.exc")));
    EXPECT_EQ(Names(), (QStringList{"Б одна", "Два"}));
    EXPECT_FALSE(Button("Удалить")->isEnabled());
    EXPECT_EQ(messages.Messages().size(), 2u);
}

TEST_F(ExerciseListFixture, AddWritesTheNewExerciseIntoTheCategoryFolder) {
    Named<QComboBox>(&List(), "Категория упражнений")->setCurrentIndex(1);
    // The editor answers Cancel, so no file dialog is opened.
    dialogs.modal = qorw::test::EditorAnswer(nullptr, false);
    Button("Добавить")->click();
    EXPECT_TRUE(dialogs.requests.empty()) << "cancel in the editor";

    dialogs.modal = qorw::test::EditorAnswer([](ExerciseDescription& d) {
        d.TargetTypes[1] = 2;
        d.NumShoots = 6;
    });
    // A name chosen in another folder is refused, since the list would never find it there;
    // the dialog asks again in the category's folder.
    const size_t told = messages.Messages().size();
    // File answers are used in order: the first lies outside the category folder and is refused,
    // the second is accepted.
    dialogs.fileAnswers = {std::string("/elsewhere/Проверка.exc"), home.File(std::string(kExam) + "Проверка.exc")};
    Button("Добавить")->click();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    for (const FileRequest& r : dialogs.requests) {
        EXPECT_TRUE(r.save && r.onlyInFolder);
        EXPECT_EQ(r.initialName, "Введите название упражнения");
        EXPECT_EQ(r.folder, home.File(kExam));
        EXPECT_EQ(r.filter, "Exercise init file (*.exc)");
    }
    ASSERT_EQ(messages.Messages().size(), told + 1);
    // The refusal names the category folder; the file is then written there, and the new exercise
    // is loaded and selected.
    EXPECT_EQ(messages.Messages().back().text, "Файл можно сохранить только в папке\n" + home.File(kExam));
    EXPECT_FALSE(std::filesystem::exists("/elsewhere/Проверка.exc"));
    const std::string written = home.Read(std::string(kExam) + "Проверка.exc");
    EXPECT_NE(written.find("NumShoots = 6\n"), std::string::npos) << written;
    EXPECT_EQ(g_settings.LastExerciseName, home.File(std::string(kExam) + "Проверка.exc"));
    ASSERT_NE(frame.Exercise(), nullptr);
    // Two target windows, one of them from the second target type set in the editor.
    EXPECT_EQ(TargetWindows(), 2);
    EXPECT_EQ(Names(), (QStringList{"Зачёт", "Проверка"}));
    EXPECT_EQ(List().SelectedName(), "Проверка");
    EXPECT_TRUE(Pane()->toPlainText().contains("Число выстрелов: 6"));
}

TEST_F(ExerciseListFixture, AddAsksBeforeReplacingAnExerciseOfTheSameNameWhateverItsCase) {
    home.Write("Exercises/Пять стрелков.exc", "NumShoots = 7\n");
    Named<QComboBox>(&List(), "Категория упражнений")->setCurrentIndex(0);
    dialogs.modal = qorw::test::EditorAnswer([](ExerciseDescription& d) { d.NumShoots = 3; });
    const size_t told = messages.Messages().size();
    // "No", then the dialog closed: nothing is written.
    messages.SetAnswer(MsgAnswer::No);
    // A lower-case name matches the existing file regardless of case. `No` asks for a name again,
    // and the `nullopt` answer closes the dialog without writing.
    dialogs.fileAnswers = {home.File("Exercises/пять стрелков.exc"), std::nullopt};
    Button("Добавить")->click();
    ASSERT_EQ(messages.Messages().size(), told + 1);
    EXPECT_EQ(messages.Messages().back().text, "Файл Пять стрелков.exc уже существует.\nЗаменить его?");
    EXPECT_EQ(messages.Messages().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.requests.size(), 2u) << "No asks for another name";
    EXPECT_EQ(home.Read("Exercises/Пять стрелков.exc"), "NumShoots = 7\n");
    EXPECT_FALSE(std::filesystem::exists(home.File("Exercises/пять стрелков.exc")));

    // "Yes" replaces the file under its own name, and the list keeps one entry for it.
    messages.SetAnswer(MsgAnswer::Yes);
    // `Yes` writes into the existing file under its own spelling; no lower-case copy or second
    // entry appears.
    dialogs.fileAnswers = {home.File("Exercises/пять стрелков.exc")};
    Button("Добавить")->click();
    EXPECT_NE(home.Read("Exercises/Пять стрелков.exc").find("NumShoots = 3\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home.File("Exercises/пять стрелков.exc")));
    EXPECT_EQ(Names().count("Пять стрелков"), 1);
    EXPECT_EQ(List().SelectedName(), "Пять стрелков");
}

TEST_F(ExerciseListFixture, EditChangesTheSelectedExerciseAndItsFile) {
    Select("Два");
    // The editor must receive the loaded exercise. The changed count is written to the file, to
    // the frame's description and to the pane.
    dialogs.modal = qorw::test::EditorAnswer([](ExerciseDescription& d) {
        EXPECT_EQ(d.TargetTypes[1], 2) << "the editor starts from the loaded exercise";
        d.NumShoots = 4;
    });
    Button("Изменить")->click();
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_NE(home.Read("Exercises/Два.exc").find("NumShoots = 4\n"), std::string::npos);
    EXPECT_EQ(frame.Exercise()->description.NumShoots, 4);
    EXPECT_TRUE(Pane()->toPlainText().contains("Число выстрелов: 4"));

    // Another exercise loaded meanwhile is not written over the selected one.
    dialogs.exercise = home.File("Exercises/Б одна.exc");
    frame.LoadExercise();
    Button("Изменить")->click();
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(home.Read("Exercises/Два.exc").find("NumShoots = 4\n"), std::string::npos);
}

TEST_F(ExerciseListFixture, ExitHidesTheListAndARunDisablesIt) {
    // Exit only hides the dialog; the frame keeps it, and it can be shown again.
    Button("Выход")->click();
    ASSERT_NE(frame.ExerciseList(), nullptr);
    EXPECT_FALSE(List().isVisible());
    List().show();
    // A running exercise disables the list, and stopping enables it again.
    frame.SetRunning(true);
    EXPECT_FALSE(List().isEnabled());
    frame.SetRunning(false);
    EXPECT_TRUE(List().isEnabled());
}
