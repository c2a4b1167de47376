#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <deque>
#include <filesystem>

#include "config/GroupNameDialog.h"
#include "config/Groups.h"
#include "config/GroupsDialog.h"
#include "support/Recorders.h"
#include "support/TempHome.h"

using namespace qorw;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSaveQuestion = "Сохранить изменения в группе стрелков?";

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Two groups on disk and a dialog whose name questions are answered from a list.
struct GroupsDialogFixture : ::testing::Test {
    qorw::test::TempHome home;
    std::deque<std::optional<QString>> answers;
    std::vector<QString> prompts;
    std::unique_ptr<CDialogGroups> dialog;

    void SetUp() override {
        g_currentGroup = {};
        home.Write("Groups/Взвод 2.grp", "Сидоров\nАнтонов\n");
        home.Write("Groups/Взвод 1.grp", "Петров\r\nИванов\r\n");
    }
    void Open() {
        dialog = std::make_unique<CDialogGroups>(nullptr, [this](QWidget*, const QString& prompt) {
            prompts.push_back(prompt);
            std::optional<QString> answer = answers.front();
            answers.pop_front();
            return answer;
        });
        dialog->show();
    }
    QPushButton* Button(const QString& name) const {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->accessibleName() == name) return b;
        return nullptr;
    }
    void SelectGroup(const QString& name) {
        dialog->groups->setCurrentItem(dialog->groups->findItems(name, Qt::MatchExactly).value(0));
    }
    void AddShooter(const QString& name) {
        answers.push_back(name);
        Button("Добавить стрелка")->click();
    }
};

}  // namespace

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
    dialog->grab().save(QString::fromStdString(qorw::test::TestOutputDir() + "groups-dialog.png"));
    EXPECT_EQ(Texts(dialog->shooters), (QStringList{"Иванов", "Петров"}));
    EXPECT_TRUE(Button("Удалить группу")->isEnabled());
    EXPECT_TRUE(Button("Добавить стрелка")->isEnabled());
    EXPECT_FALSE(Button("Удалить стрелка")->isEnabled());
    dialog->shooters->setCurrentRow(0);
    EXPECT_TRUE(Button("Удалить стрелка")->isEnabled());
}

TEST_F(GroupsDialogFixture, UnsavedChangesAreOfferedOnSwitchingAndYesWritesThemSorted) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::Yes);
    Open();
    SelectGroup("Взвод 1");
    AddShooter("Алексеев");
    EXPECT_EQ(prompts.back(), "Введите имя стрелка");
    EXPECT_TRUE(Button("Сохранить группу")->isEnabled());
    SelectGroup("Взвод 2");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, kSaveQuestion);
    EXPECT_EQ(messages.Messages()[0].caption, "Warning");
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(home.Read("Groups/Взвод 1.grp"), "Алексеев\nИванов\nПетров\n");
    EXPECT_EQ(Texts(dialog->shooters), (QStringList{"Антонов", "Сидоров"}));
    EXPECT_FALSE(Button("Сохранить группу")->isEnabled());
}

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
    EXPECT_EQ(Texts(dialog->shooters), (QStringList{"", "Иванов", "Петров"}));
    Button("Выход")->click();
    EXPECT_EQ(messages.Messages().size(), 2u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(home.Read("Groups/Взвод 1.grp"), "Петров\r\nИванов\r\n");
}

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
    fs::remove(home.File("Groups/Взвод 2.grp"));
    fs::create_directory(home.File("Groups/Взвод 2.grp"));  // the file became a folder
    Button("Выход")->click();
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].text, "Невозможно сохранить группу стрелков!");
    EXPECT_TRUE(Button("Сохранить группу")->isEnabled());
    EXPECT_TRUE(dialog->isVisible()) << "the changes are not thrown away with the dialog";
}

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

TEST_F(GroupsDialogFixture, CreatingAddsAnEmptyGroupAndKeepsAnExistingOne) {
    qorw::test::RecordingMessageSink messages(MsgAnswer::Yes);
    fs::remove_all(home.File("Groups"));
    Open();
    EXPECT_EQ(dialog->groups->count(), 0);
    answers = {QString("Рота"), QString("a/b"), QString("рота"), std::nullopt};
    Button("Создать новую группу")->click();
    EXPECT_EQ(prompts.back(), "Введите название группы");
    EXPECT_EQ(Texts(dialog->groups), QStringList{"Рота"});
    EXPECT_EQ(home.Read("Groups/Рота.grp"), "");
    Button("Создать новую группу")->click();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Невозможно создать группу стрелков!");
    EXPECT_EQ(messages.Messages()[0].caption, "Qorw");

    home.Write("Groups/Рота.grp", "Иванов\n");
    Button("Создать новую группу")->click();
    EXPECT_EQ(home.Read("Groups/Рота.grp"), "Иванов\n");
    EXPECT_EQ(Texts(dialog->groups), QStringList{"Рота"});
    EXPECT_EQ(Texts(dialog->shooters), QStringList{"Иванов"}) << "the existing group is opened";
    Button("Создать новую группу")->click();  // the question closed: nothing
    EXPECT_EQ(dialog->groups->count(), 1);
}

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
