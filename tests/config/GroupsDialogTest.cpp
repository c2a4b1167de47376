/*
 * Drives the groups dialog through its buttons against group files in a temporary folder. Each
 * test then checks what the two list widgets show, which buttons are enabled, what the files hold
 * and which messages the recording sink captured. Before each test the fixture writes two groups.
 * Open builds the dialog with a name callback that hands out the next queued answer, so a test
 * must queue an answer before any click that asks for a name. Buttons are found by accessible
 * name, and the save question is answered by the sink's fixed Yes or No.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

#include "config/GroupNameDialog.h"
#include "config/Groups.h"
#include "config/GroupsDialog.h"
#include "support/Recorders.h"
#include "support/TempHome.h"

using namespace qorw;
namespace fs = std::filesystem;

namespace {

// Exact wording expected for the question asked before leaving a group with unsaved edits; several
// tests compare against it.
constexpr const char* kSaveQuestion = "Сохранить изменения в группе стрелков?";

// Collects item texts in row order, so comparisons check the order the dialog sorted into and not
// just which names are present.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Two groups on disk and a dialog whose name questions are answered from a list.
struct GroupsDialogFixture : ::testing::Test {
    // Folder whose Write, Read and File calls the tests use to lay out group files and inspect
    // them afterwards.
    qorw::test::TempHome home;
    // Answers handed out in order, one per name question; std::nullopt stands for a question that
    // was closed without an answer.
    std::deque<std::optional<QString>> answers;
    // Every prompt text passed to the callback, so a test can check which question was asked.
    std::vector<QString> prompts;
    std::unique_ptr<CDialogGroups> dialog;

    void SetUp() override {
        // Clears the global current group, so a group read in an earlier test is not remembered as
        // the save target.
        g_currentGroup = {};
        // Взвод 2 is unsorted with LF line ends and Взвод 1 uses CRLF, so a rewrite is visible: a
        // save writes sorted lines ending in LF.
        home.Write("Groups/Взвод 2.grp", "Сидоров\nАнтонов\n");
        home.Write("Groups/Взвод 1.grp", "Петров\r\nИванов\r\n");
    }
    void Open() {
        // Replaces the interactive name dialog: it records the prompt and pops the front answer,
        // so a queue left empty here would be read past its end.
        dialog = std::make_unique<CDialogGroups>(nullptr, [this](QWidget*, const QString& prompt) {
            prompts.push_back(prompt);
            std::optional<QString> answer = answers.front();
            answers.pop_front();
            return answer;
        });
        dialog->show();
    }
    // Matches the accessible name rather than the visible text, and gives null when no button
    // carries the name.
    QPushButton* Button(const QString& name) const {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->accessibleName() == name) return b;
        return nullptr;
    }
    void SelectGroup(const QString& name) {
        // value(0) yields null instead of failing when the name is not listed.
        dialog->groups->setCurrentItem(dialog->groups->findItems(name, Qt::MatchExactly).value(0));
    }
    // The answer is queued before the click because the click asks for the name synchronously.
    void AddShooter(const QString& name) {
        answers.push_back(name);
        Button("Добавить стрелка")->click();
    }
};

}  // namespace

// With nothing selected, only creating a group is possible. Selecting a group lists its shooters
// sorted, although the file holds Петров before Иванов, and enables the group buttons. Removing a
// shooter waits until a shooter row is current.
TEST_F(GroupsDialogFixture, SelectingAGroupListsItsShootersSortedAndEnablesItsButtons) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Группы стрелков");
    EXPECT_EQ(Texts(dialog->groups), (QStringList{"Взвод 1", "Взвод 2"}));
    EXPECT_EQ(dialog->groups->accessibleName(), "Группы стрелков");
    EXPECT_EQ(dialog->shooters->accessibleName(), "Стрелки");
    for (const char* name : {"Удалить группу", "Добавить стрелка", "Удалить стрелка", "Сохранить группу"})
        EXPECT_FALSE(Button(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_TRUE(Button("Создать новую группу")->isEnabled());
    dialog->adjustSize();
    SelectGroup("Взвод 1");
    // Writes a screenshot to the test output folder for inspection; nothing is compared against
    // it.
    dialog->grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "groups-dialog.png"));
    EXPECT_EQ(Texts(dialog->shooters), (QStringList{"Иванов", "Петров"}));
    EXPECT_TRUE(Button("Удалить группу")->isEnabled());
    EXPECT_TRUE(Button("Добавить стрелка")->isEnabled());
    EXPECT_FALSE(Button("Удалить стрелка")->isEnabled());
    dialog->shooters->setCurrentRow(0);
    EXPECT_TRUE(Button("Удалить стрелка")->isEnabled());
}

// Leaving an edited group asks the save question. Yes rewrites the file sorted with LF line ends
// in place of its CRLF, and the newly opened group has nothing left to save.
TEST_F(GroupsDialogFixture, UnsavedChangesAreOfferedOnSwitchingAndYesWritesThemSorted) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::Yes);
    Open();
    SelectGroup("Взвод 1");
    AddShooter("Алексеев");
    EXPECT_EQ(prompts.back(), "Введите имя стрелка");
    EXPECT_TRUE(Button("Сохранить группу")->isEnabled());
    SelectGroup("Взвод 2");
    // Only one message, because the shooter name was asked through the callback and not through
    // the sink.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, kSaveQuestion);
    EXPECT_EQ(messages.Messages()[0].caption, "Warning");
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(home.Read("Groups/Взвод 1.grp"), "Алексеев\nИванов\nПетров\n");
    EXPECT_EQ(Texts(dialog->shooters), (QStringList{"Антонов", "Сидоров"}));
    EXPECT_FALSE(Button("Сохранить группу")->isEnabled());
}

// With No, the edited file stays byte for byte as it was. Exit asks the same question again for
// the second group's edit and then closes.
TEST_F(GroupsDialogFixture, NoLeavesTheFileAndExitAsksToo) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::No);
    Open();
    SelectGroup("Взвод 2");
    dialog->shooters->setCurrentRow(0);
    Button("Удалить стрелка")->click();
    EXPECT_EQ(Texts(dialog->shooters), (QStringList{"Сидоров"}));
    SelectGroup("Взвод 1");
    EXPECT_EQ(home.Read("Groups/Взвод 2.grp"), "Сидоров\nАнтонов\n");
    AddShooter("");  // an empty name is a name too
    // The empty name sorts before every other name.
    EXPECT_EQ(Texts(dialog->shooters), (QStringList{"", "Иванов", "Петров"}));
    Button("Выход")->click();
    // One question came from switching away from Взвод 2 and one from the exit.
    EXPECT_EQ(messages.Messages().size(), 2u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(home.Read("Groups/Взвод 1.grp"), "Петров\r\nИванов\r\n");
}

// A plain save writes without asking. When the file cannot be written, exiting with Yes reports
// the failure as a second message, keeps the save button enabled and leaves the dialog open.
TEST_F(GroupsDialogFixture, SaveWritesTheListAndAFailedSaveSaysSoAndStaysUnsaved) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::Yes);
    Open();
    SelectGroup("Взвод 2");
    AddShooter("Борисов");
    Button("Сохранить группу")->click();
    EXPECT_EQ(home.Read("Groups/Взвод 2.grp"), "Антонов\nБорисов\nСидоров\n");
    EXPECT_FALSE(Button("Сохранить группу")->isEnabled());
    EXPECT_TRUE(messages.Messages().empty());

    AddShooter("Васильев");
    // Replacing the file with a folder of the same name makes the next write fail.
    fs::remove(home.File("Groups/Взвод 2.grp"));
    fs::create_directory(home.File("Groups/Взвод 2.grp"));  // the file became a folder
    Button("Выход")->click();
    // The first message is the save question and the second is the failure report.
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].text, "Невозможно сохранить группу стрелков!");
    EXPECT_TRUE(Button("Сохранить группу")->isEnabled());
    EXPECT_TRUE(dialog->isVisible()) << "the changes are not thrown away with the dialog";
}

// Deleting a group with pending additions removes its file and list entry without asking to save.
// Leaving afterwards does not recreate the file from the dropped edits.
TEST_F(GroupsDialogFixture, DeletingRemovesTheFileWithoutAskingAndLeavesNothingToSave) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::Yes);
    Open();
    SelectGroup("Взвод 1");
    AddShooter("Алексеев");
    Button("Удалить группу")->click();
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_FALSE(fs::exists(home.File("Groups/Взвод 1.grp")));
    EXPECT_EQ(Texts(dialog->groups), QStringList{"Взвод 2"});
    EXPECT_EQ(dialog->shooters->count(), 0);
    EXPECT_FALSE(Button("Сохранить группу")->isEnabled());
    Button("Выход")->click();
    EXPECT_FALSE(fs::exists(home.File("Groups/Взвод 1.grp"))) << "leaving brings nothing back";
}

// Four queued answers drive the creations: a new name, a name refused for its slash, a case
// variant of the existing group, and a closed question.
TEST_F(GroupsDialogFixture, CreatingAddsAnEmptyGroupAndKeepsAnExistingOne) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::Yes);
    // Without a Groups folder the list starts empty, so creating the first group has to make the
    // folder.
    fs::remove_all(home.File("Groups"));
    Open();
    EXPECT_EQ(dialog->groups->count(), 0);
    answers = {QString("Рота"), QString("a/b"), QString("рота"), std::nullopt};
    Button("Создать новую группу")->click();
    EXPECT_EQ(prompts.back(), "Введите название группы");
    EXPECT_EQ(Texts(dialog->groups), QStringList{"Рота"});
    // A newly created group is an empty file.
    EXPECT_EQ(home.Read("Groups/Рота.grp"), "");
    Button("Создать новую группу")->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Невозможно создать группу стрелков!");
    // A creation failure uses the main window's title as its caption, unlike the Warning caption
    // of the save question.
    EXPECT_EQ(messages.Messages()[0].caption, "Qorw — пульт инструктора") << "the main window's title";

    // Gives the existing group content, so a kept file can be told from one overwritten as empty.
    home.Write("Groups/Рота.grp", "Иванов\n");
    Button("Создать новую группу")->click();
    EXPECT_EQ(home.Read("Groups/Рота.grp"), "Иванов\n");
    EXPECT_EQ(Texts(dialog->groups), QStringList{"Рота"});
    EXPECT_EQ(Texts(dialog->shooters), QStringList{"Иванов"}) << "the existing group is opened";
    Button("Создать новую группу")->click();  // the question closed: nothing
    EXPECT_EQ(dialog->groups->count(), 1);
}

// The name dialog shows the prompt both as its title and as the edit's accessible name. It starts
// empty with the edit focused, and Text returns what was typed once OK accepts.
TEST(GroupNameDialog, ThePromptIsTheCaptionAndOkGivesTheText) {
    qorw::test::TempHome home;
    CDialogGroupName dialog(QStringLiteral("Введите имя стрелка"));
    dialog.show();
    dialog.activateWindow();
    EXPECT_EQ(dialog.windowTitle(), "Введите имя стрелка");
    EXPECT_TRUE(dialog.edit->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), dialog.edit);
    EXPECT_EQ(dialog.edit->accessibleName(), "Введите имя стрелка");
    dialog.edit->setText("Иванов И.И.");
    dialog.ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Text(), "Иванов И.И.");
}

// The file of Взвод 2 disappears or becomes a folder after the list was built. Selecting it
// reports a read failure and leaves nothing selected, listed or enabled. Exiting then leaves Взвод
// 1 as it was.
TEST_F(GroupsDialogFixture, AGroupThatCannotBeReadLeavesNothingOpenAndEveryFileAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> spoil;
    } cases[] = {
        {"deleted after the list was built", [](const std::string& file) { fs::remove(file); }},
        {"became a folder", [](const std::string& file) { fs::remove(file), fs::create_directory(file); }},
    };
    for (const Case& c : cases) {
        // Rewrites both group files and clears the current group, so each case starts the same
        // way; the previous case removed its spoiled path at the end of the loop.
        SetUp();
        qorw::test::RecordingMessageSink messages(MsgAnswer::Yes);
        Open();
        SelectGroup("Взвод 1");
        // The file is spoiled after listing, so the entry is still shown and can be selected.
        c.spoil(home.File("Groups/Взвод 2.grp"));
        SelectGroup("Взвод 2");
        ASSERT_EQ(messages.Messages().size(), 1u) << c.what;
        EXPECT_EQ(messages.Messages()[0].text, "Невозможно прочитать группу стрелков!");
        EXPECT_TRUE(dialog->groups->selectedItems().isEmpty()) << c.what;
        EXPECT_EQ(dialog->shooters->count(), 0) << c.what;
        for (const char* name : {"Удалить группу", "Добавить стрелка", "Удалить стрелка", "Сохранить группу"})
            EXPECT_FALSE(Button(QString::fromUtf8(name))->isEnabled()) << c.what << ": " << name;
        // Calls the group module directly: a nonzero result shows that no earlier path was left as
        // a save target.
        EXPECT_NE(SaveGroup({"Чужой"}), 0) << c.what << ": no file is remembered for a save";
        Button("Выход")->click();
        EXPECT_EQ(home.Read("Groups/Взвод 1.grp"), "Петров\r\nИванов\r\n") << c.what;
        // remove_all is needed because the spoiled path may now be a folder; the next SetUp writes
        // the file again.
        fs::remove_all(home.File("Groups/Взвод 2.grp"));
    }
}

// Focus entering the group list makes a row current without selecting it. The dialog must open a
// group only on a real selection, both when first shown and after a delete.
TEST_F(GroupsDialogFixture, NothingIsOpenUntilAGroupIsSelectedWhateverTheFocusDoes) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::Yes);
    Open();
    auto expectNothingOpen = [&](const char* when) {
        EXPECT_TRUE(dialog->groups->selectedItems().isEmpty()) << when;
        EXPECT_EQ(dialog->shooters->count(), 0) << when;
        for (const char* name : {"Удалить группу", "Добавить стрелка", "Удалить стрелка", "Сохранить группу"})
            EXPECT_FALSE(Button(QString::fromUtf8(name))->isEnabled()) << when << ": " << name;
    };
    // The list taking the focus makes its first entry current without selecting it.
    dialog->activateWindow();
    dialog->groups->setFocus();
    // NoUpdate moves the current row without touching the selection, the same way focus does.
    dialog->groups->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    expectNothingOpen("on opening");

    SelectGroup("Взвод 2");
    Button("Удалить группу")->click();
    EXPECT_FALSE(fs::exists(home.File("Groups/Взвод 2.grp")));
    dialog->groups->setCurrentRow(0, QItemSelectionModel::NoUpdate);  // Tab back to the list
    expectNothingOpen("after a delete");
    EXPECT_TRUE(fs::exists(home.File("Groups/Взвод 1.grp")));
    EXPECT_TRUE(messages.Messages().empty());
}

// Groups and shooters share one order: case is ignored, Latin comes before Cyrillic, and ё sorts
// among е with е first on a tie. The fixture's own groups and shooters are slotted into that order
// at computed positions.
TEST_F(GroupsDialogFixture, GroupsAndShootersSortAsARussianReaderExpects) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::Yes);
    const char* const names[] = {"Smith", "adams", "Ёлкин", "Андреев", "иванов", "ёжиков", "Елкин", "Борисов"};
    const QStringList sorted{"adams", "Smith", "Андреев", "Борисов", "ёжиков", "Елкин", "Ёлкин", "иванов"};
    for (const char* name : names) home.Write(std::string("Groups/") + name + ".grp", "");
    home.Write("Groups/\xD1\xF2\xE0\xF0\xFB\xE9.grp", "Кузнецов\n");  // "Старый" from an older installation
    Open();
    QStringList groupsWanted = sorted;
    // Взвод 1 and Взвод 2 fall after Борисов at index 3, so they take indices 4 and 5.
    groupsWanted.insert(4, "Взвод 1");
    groupsWanted.insert(5, "Взвод 2");
    // The group whose file name is not UTF-8 is expected last, after иванов.
    groupsWanted << "Старый";
    EXPECT_EQ(Texts(dialog->groups), groupsWanted);

    SelectGroup("Взвод 1");
    for (const char* name : names) AddShooter(QString::fromUtf8(name));
    QStringList shootersWanted = sorted;
    // Иванов goes to index 7, just before иванов, because capitals win a tie. The list then has
    // nine names, so Петров at index 9 goes last.
    shootersWanted.insert(7, "Иванов");
    shootersWanted.insert(9, "Петров");
    EXPECT_EQ(Texts(dialog->shooters), shootersWanted);
    Button("Сохранить группу")->click();
    // The saved file holds the shown order, one name per line, each ending in LF.
    EXPECT_EQ(home.Read("Groups/Взвод 1.grp"), (shootersWanted.join('\n') + '\n').toStdString());

    // The group whose file name is not UTF-8 opens and deletes like any other.
    SelectGroup("Старый");
    EXPECT_EQ(Texts(dialog->shooters), QStringList{"Кузнецов"});
    Button("Удалить группу")->click();
    EXPECT_FALSE(fs::exists(home.File("Groups/\xD1\xF2\xE0\xF0\xFB\xE9.grp")));
    EXPECT_FALSE(dialog->groups->findItems("Старый", Qt::MatchExactly).size());
    EXPECT_TRUE(messages.Messages().empty());
}

// Only the first 100 of 150 names are listed. Before saving, the dialog must state the file's
// count, the 99 that stay after one removal and the 150 − 100 = 50 that will be lost. No keeps
// both the file and the unsaved state.
TEST_F(GroupsDialogFixture, SavingAGroupCutAtAHundredNamesSaysWhatIsLostFirst) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::No);
    std::string lines;
    for (int i = 0; i < 150; ++i) lines += "Стрелок " + std::to_string(1000 + i) + "\n";
    home.Write("Groups/Рота.grp", lines);
    Open();
    SelectGroup("Рота");
    ASSERT_EQ(dialog->shooters->count(), 100);
    dialog->shooters->setCurrentRow(0);
    Button("Удалить стрелка")->click();
    Button("Сохранить группу")->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "В файле группы 150 стрелков, в списке только первые 100.\n"
              "При сохранении останутся только 99 стрелков из списка, остальные 50 будут удалены.\n"
              "Сохранить группу?");
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(home.Read("Groups/Рота.grp"), lines) << "No keeps the file";
    EXPECT_TRUE(Button("Сохранить группу")->isEnabled());

    messages.SetAnswer(MsgAnswer::Yes);
    Button("Сохранить группу")->click();
    const std::string saved = home.Read("Groups/Рота.grp");
    // 99 lines remain: the removed shooter and the 50 names past the hundred are gone.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 99);
    EXPECT_FALSE(Button("Сохранить группу")->isEnabled());
    // Now that the file holds only what the list shows, another save should not ask again, leaving
    // just the No and Yes questions as messages.
    AddShooter("Новиков");
    Button("Сохранить группу")->click();
    EXPECT_EQ(messages.Messages().size(), 2u) << "the file holds no more than the list now";
}
