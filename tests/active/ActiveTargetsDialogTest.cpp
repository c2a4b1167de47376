/*
 * Tests the active-target programme dialogs through their widgets: the list dialog that previews,
 * edits and deletes programme files, and the editor it opens. Each test runs in a temporary
 * program folder from TempHome and records every message box in RecordingMessageSink. File dialogs
 * are answered from QueuedFiles. Controls are found by their accessible names through Named, so
 * the tests also pin those names. The fixture writes the two programme files before building the
 * list, which must list them as soon as it exists.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <deque>
#include <filesystem>

#include "active/ActiveTargetsDialog.h"
#include "active/ActiveTargetsListDialog.h"
#include "active/SmartTarget.h"
#include "support/AccessibleFind.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "ui/FileChooser.h"

using namespace qorw;
using qorw::test::Named;

namespace {

// Scripted file chooser: each call records its request and takes the next queued answer. An empty
// queue answers nullopt, as a cancelled dialog would.
struct QueuedFiles : FileChooser {
    std::optional<std::string> ChooseFile(QWidget*, const FileRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<FileRequest> requests;
};

// Item texts in row order, for whole-list comparisons.
QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

struct ProgrammeDialogs : ::testing::Test {
    ProgrammeDialogs() {
        // CRLF line ends on purpose, because the edit test expects LF once the file is saved back.
        // The lines are a 2.0 s delay, target 1 on, a 1.5 s delay, target 1 off, and stop, which
        // are the preview rows checked below.
        home.Write("Пример.act", "3 2.0\r\n1 0\r\n3 1.5\r\n2 0\r\n10\r\n");
        // One random-lighting line for targets 1-3 lasting 1 s, then stop.
        home.Write("Бегущие.act", "5 2 1\n10\n");
        list = std::make_unique<CDialogActiveTargetsList>(files);
    }
    QListWidget* Names() { return Named<QListWidget>(list.get(), "Программы активных мишеней"); }
    QListWidget* Lines(CDialogActiveTargets* e) { return Named<QListWidget>(e, "Последовательность действий"); }
    // Takes the first exact match, so the text must be present in the list.
    void Select(QListWidget* w, const QString& text) { w->setCurrentItem(w->findItems(text, Qt::MatchExactly).first()); }
    CDialogActiveTargets* OnlyEditor() {
        // Checks that exactly one editor is open before taking the first.
        EXPECT_EQ(list->Editors().size(), 1);
        return list->Editors().first();
    }
    void Click(QWidget* root, const char* text) { Named<QPushButton>(root, QString::fromUtf8(text))->click(); }
    void Edit(QWidget* root, const char* name, const char* text) {
        Named<QLineEdit>(root, QString::fromUtf8(name))->setText(QString::fromUtf8(text));
    }
    void Choose(QWidget* root, const char* radio) { Named<QRadioButton>(root, QString::fromUtf8(radio))->setChecked(true); }

    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    QueuedFiles files;
    std::unique_ptr<CDialogActiveTargetsList> list;  // opened once the folder holds its files
};

}  // namespace

TEST_F(ProgrammeDialogs, TheListShowsTheSelectedProgrammeAndDeletes) {
    EXPECT_EQ(list->windowTitle(), "Список активных мишеней");
    // Every control must carry an accessible name, or Named could not reach it.
    EXPECT_TRUE(qorw::test::UnnamedControls(list.get()).isEmpty());
    // Names appear without the .act suffix, with "Бегущие" before "Пример".
    EXPECT_EQ(Items(Names()), (QStringList{"Бегущие", "Пример"}));
    QListWidget* shown = Named<QListWidget>(list.get(), "Выбранный файл:");
    EXPECT_EQ(shown->count(), 0);
    EXPECT_FALSE(Named<QPushButton>(list.get(), "Редактировать")->isEnabled());

    Select(Names(), "Пример");
    EXPECT_EQ(Items(shown), (QStringList{"Начало упражнения", "Через 2.0 сек:", "    включить подсветку мишени 1",
                                         "Через 1.5 сек:", "    выключить подсветку мишени 1", "Стоп"}));
    EXPECT_TRUE(Named<QPushButton>(list.get(), "Редактировать")->isEnabled());
    list->show();
    list->grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "active-targets-list.png"));

    Click(list.get(), "Удалить");
    // Deleting removes the file itself, clears the preview and disables editing again, all without
    // a message box.
    EXPECT_FALSE(std::filesystem::exists(home.File("Пример.act")));
    EXPECT_EQ(Items(Names()), QStringList{"Бегущие"});
    EXPECT_EQ(shown->count(), 0);
    EXPECT_FALSE(Named<QPushButton>(list.get(), "Редактировать")->isEnabled());
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ProgrammeDialogs, EditedProgrammeGoesBackUnderItsNameBeforeItsStop) {
    Select(Names(), "Пример");
    Click(list.get(), "Редактировать");
    CDialogActiveTargets* editor = OnlyEditor();
    EXPECT_EQ(editor->windowTitle(), "Активные мишени");
    EXPECT_TRUE(qorw::test::UnnamedControls(editor).isEmpty());
    EXPECT_EQ(Lines(editor)->count(), 6);
    // Row 5 is "Стоп", so row 4 means additions are inserted before the stop line.
    EXPECT_EQ(Lines(editor)->currentRow(), 4) << "new lines go in before \"Стоп\"";
    EXPECT_TRUE(Named<QRadioButton>(editor, "Включить подсветку мишени ")->isChecked());
    // The delay field starts at "5", which becomes the "3 5.0" line in the saved file below.
    EXPECT_EQ(Named<QLineEdit>(editor, "Через ")->text(), "5");
    editor->grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "active-targets-editor.png"));

    Choose(editor, "Выстрелы мишени");
    Edit(editor, "Выстрелы мишени", "2");
    Edit(editor, "кол-во", "4");
    Click(editor, "Добавить");
    // The two-line indent marks an action row under its delay.
    EXPECT_EQ(Lines(editor)->currentItem()->text(), "    выстрелы 2 мишени 4 шт");
    Click(editor, "Сохранить файл");
    EXPECT_TRUE(files.requests.empty()) << "its own name, no dialog";
    // Target 2 with count 4 is stored as "4 1 4", one lower than typed. Both new lines sit before
    // "10", and the file is written with LF line ends.
    EXPECT_EQ(home.Read("Пример.act"), "3 2.0\n1 0\n3 1.5\n2 0\n3 5.0\n4 1 4\n10\n");
    // Delivers pending deferred deletes, so a closed editor has left Editors().
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list->Editors().isEmpty()) << "the editor closes after saving";
}

TEST_F(ProgrammeDialogs, NewProgrammeBuiltLineByLineAndSavedInTheProgramFolder) {
    Click(list.get(), "Добавить");
    CDialogActiveTargets* editor = OnlyEditor();
    EXPECT_EQ(Items(Lines(editor)), QStringList{"Начало упражнения"});

    // Delay 0 and light on target 2: only the line "1 1".
    Edit(editor, "Через ", "0");
    Edit(editor, "Включить подсветку мишени", "2");
    Click(editor, "Добавить");
    // Delay 2.26, target 3 fires with count 0: the delay line, then the error, no action line.
    Edit(editor, "Через ", "2.26");
    Choose(editor, "Выстрелы мишени");
    Edit(editor, "Выстрелы мишени", "3");
    Edit(editor, "кол-во", "0");
    Click(editor, "Добавить");
    ASSERT_EQ(messages.Messages().size(), 1u);
    // Only the refused action reports; the delay line before it was added without a message.
    EXPECT_EQ(messages.Messages()[0].text, "Ошибка ввода! Проверьте данные!");
    // "Удалить" on "Начало упражнения" does nothing.
    Lines(editor)->setCurrentRow(0);
    Click(editor, "Удалить");
    // The start row, the light line and the delay line make three rows.
    EXPECT_EQ(Lines(editor)->count(), 3);
    // With the second line selected, new lines follow it.
    Lines(editor)->setCurrentRow(1);
    Edit(editor, "Через ", "0");
    Choose(editor, "Стоп (прекратить действия мишеней)");
    Click(editor, "Добавить");
    EXPECT_EQ(Items(Lines(editor)), (QStringList{"Начало упражнения", "    включить подсветку мишени 2", "Стоп",
                                                 "Через 2.3 сек:"}));
    // The stop is inserted after row 1 and selected at row 2, ahead of the older delay line.
    EXPECT_EQ(Lines(editor)->currentRow(), 2);

    // A new programme is saved under the chosen name in the program folder, where the list
    // looks for it: a name in another folder is refused and asked for again. The editor stays
    // open and the list offers it at once.
    files.answers = {std::string("/elsewhere/Новая.act"), home.File("Новая.act")};
    Click(editor, "Сохранить файл");
    ASSERT_EQ(files.requests.size(), 2u);
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].text, "Файл можно сохранить только в папке\n" + home.Path());
    // The repeated request offers the same folder as the first.
    EXPECT_EQ(files.requests[1].folder, files.requests[0].folder);
    EXPECT_TRUE(files.requests[0].save);
    EXPECT_TRUE(files.requests[0].onlyInFolder);
    EXPECT_EQ(files.requests[0].initialName, "Введите имя файла");
    EXPECT_EQ(files.requests[0].defaultSuffix, "act");
    EXPECT_EQ(files.requests[0].filter, "Active targets data file (*.act)");
    EXPECT_EQ(files.requests[0].folder, home.Path());
    // The programme is saved in shown order, so the stop line comes before the delay added
    // earlier.
    EXPECT_EQ(home.Read("Новая.act"), "1 1\n10\n3 2.3\n");
    EXPECT_EQ(list->Editors().size(), 1);
    EXPECT_TRUE(Items(Names()).contains("Новая"));

    // Loading takes only the chosen file's name and looks for it in the program folder.
    files.answers = {std::string("/elsewhere/Бегущие.act")};
    Click(editor, "Загрузить файл");
    // A load request is not a save and starts from the "*.act" pattern.
    EXPECT_FALSE(files.requests[2].save);
    EXPECT_EQ(files.requests[2].initialName, "*.act");
    EXPECT_EQ(Items(Lines(editor)),
              (QStringList{"Начало упражнения", "    случайное зажигание мишеней 1-3 на 1 сек.", "Стоп"}));
    // Row 1 sits just before the loaded programme's stop.
    EXPECT_EQ(Lines(editor)->currentRow(), 1);
    Click(editor, "Выход");
}

TEST_F(ProgrammeDialogs, ANewProgrammeReplacesAFileOfTheSameNameWhateverItsCaseOnlyOnYes) {
    const std::string example = home.Read("Пример.act");
    Click(list.get(), "Добавить");
    CDialogActiveTargets* editor = OnlyEditor();
    Edit(editor, "Через ", "1");
    Edit(editor, "Включить подсветку мишени", "2");
    Click(editor, "Добавить");

    messages.SetAnswer(MsgAnswer::No);
    // The lower-case name matches the existing "Пример.act". After No, the next request gets
    // nullopt, which ends the save.
    files.answers = {home.File("пример.act"), std::nullopt};
    Click(editor, "Сохранить файл");
    ASSERT_EQ(messages.Messages().size(), 1u);
    // The question names the existing file in its own case.
    EXPECT_EQ(messages.Messages()[0].text, "Файл Пример.act уже существует.\nЗаменить его?");
    EXPECT_EQ(files.requests.size(), 2u) << "No asks for another name";
    EXPECT_EQ(home.Read("Пример.act"), example);
    EXPECT_FALSE(std::filesystem::exists(home.File("пример.act")));

    messages.SetAnswer(MsgAnswer::Yes);
    files.answers = {home.File("пример.act")};
    Click(editor, "Сохранить файл");
    // Yes overwrites the existing file under its own name, and a new programme is saved without
    // any added stop.
    EXPECT_EQ(home.Read("Пример.act"), "3 1.0\n1 1\n");
    EXPECT_FALSE(std::filesystem::exists(home.File("пример.act")));
    EXPECT_EQ(Items(Names()).count("Пример"), 1);
}
