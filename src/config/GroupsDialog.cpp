#include "config/GroupsDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/GroupNameDialog.h"
#include "config/Groups.h"
#include "config/ProgramFolder.h"
#include "platform/MessageSink.h"
#include "ui/AccessibleNames.h"

namespace qorw {

namespace {
QPushButton* Button(const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setAutoDefault(false);
    NameAfterText({b});
    return b;
}
void Fail(const char* text) { ShowMessage(text, kAppTitle, MsgIcon::Error, MsgButtons::Ok); }

// An entry of either list, in the order a Russian reader expects rather than Qt's order of
// character codes. A group's entry keeps the bytes of its file name, which may not be UTF-8.
class NameItem : public QListWidgetItem {
public:
    explicit NameItem(const std::string& name) : QListWidgetItem(QString::fromStdString(GroupShownName(name))) {
        setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    bool operator<(const QListWidgetItem& other) const override {
        return NameLess(text().toStdString(), other.text().toStdString());
    }
};

std::string FileName(const QListWidgetItem* item) { return item->data(Qt::UserRole).toByteArray().toStdString(); }
}  // namespace

CDialogGroups::CDialogGroups(QWidget* parent, NameAsker ask)
    : QDialog(parent), ask_(ask ? std::move(ask) : NameAsker(&CDialogGroupName::Ask)) {
    setWindowTitle(QStringLiteral("Группы стрелков"));
    groups = new QListWidget(this);
    shooters = new QListWidget(this);
    for (QListWidget* list : {groups, shooters}) {
        list->setSortingEnabled(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    createGroup = Button("Создать новую группу", this);
    deleteGroup = Button("Удалить группу", this);
    addShooter = Button("Добавить стрелка", this);
    removeShooter = Button("Удалить стрелка", this);
    saveGroup = Button("Сохранить группу", this);
    exit = Button("Выход", this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(CaptionLabel(QStringLiteral("Группы стрелков"), groups, this), 0, 0);
    grid->addWidget(CaptionLabel(QStringLiteral("Стрелки"), shooters, this), 0, 1);
    grid->addWidget(groups, 1, 0);
    grid->addWidget(shooters, 1, 1);
    auto* groupButtons = new QVBoxLayout;
    groupButtons->addWidget(createGroup);
    groupButtons->addWidget(deleteGroup);
    grid->addLayout(groupButtons, 2, 0);
    auto* shooterButtons = new QVBoxLayout;
    shooterButtons->addWidget(addShooter);
    shooterButtons->addWidget(removeShooter);
    shooterButtons->addWidget(saveGroup);
    grid->addLayout(shooterButtons, 2, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    grid->addLayout(bottom, 3, 0, 1, 2);

    for (QPushButton* b : {deleteGroup, addShooter, removeShooter, saveGroup}) b->setEnabled(false);

    ListGroups();
    for (const std::string& name : g_groupNames) groups->addItem(new NameItem(name));

    // A group opens when it is selected. Taking the focus makes an entry current without
    // selecting it: that opens nothing, so the dialog starts with no group, as it says.
    connect(groups, &QListWidget::itemSelectionChanged, this, &CDialogGroups::GroupSelected);
    connect(shooters, &QListWidget::itemSelectionChanged, this,
            [this] { removeShooter->setEnabled(!shooters->selectedItems().isEmpty()); });
    connect(createGroup, &QPushButton::clicked, this, &CDialogGroups::CreateGroup);
    connect(deleteGroup, &QPushButton::clicked, this, &CDialogGroups::DeleteGroup);
    connect(addShooter, &QPushButton::clicked, this, &CDialogGroups::AddShooter);
    connect(removeShooter, &QPushButton::clicked, this, &CDialogGroups::RemoveShooter);
    connect(saveGroup, &QPushButton::clicked, this, &CDialogGroups::Save);
    connect(exit, &QPushButton::clicked, this, &CDialogGroups::Exit);
}

std::vector<std::string> CDialogGroups::ShooterNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < shooters->count(); ++i) names.push_back(shooters->item(i)->text().toStdString());
    return names;
}

bool CDialogGroups::OfferToSave() {
    if (!saveGroup->isEnabled()) return true;
    if (ShowMessage("Сохранить изменения в группе стрелков?", "Warning", MsgIcon::Warning, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return true;
    return Save();
}

void CDialogGroups::GroupSelected() {
    QListWidgetItem* item = groups->selectedItems().value(0);
    if (item == shown_) return;
    if (!item) {
        // The shown group stays the selected one: the buttons act on it.
        ShowSelected(shown_);
        return;
    }
    // The list still shows the group read before, and SaveGroup writes to that one's file.
    if (!OfferToSave()) {
        // The changes could not be kept: stay with them rather than throw them away.
        ShowSelected(shown_);
        return;
    }
    const std::string path = GroupFilePath(FileName(item));
    if (ReadGroup(path) != 0) {
        // Nothing of the group before may stay behind: a save would write its file.
        ShowNoGroup();
        Fail("Невозможно прочитать группу стрелков!");
        return;
    }
    shown_ = item;
    shooters->clear();
    for (const std::string& name : g_currentGroup.names) shooters->addItem(new NameItem(name));
    deleteGroup->setEnabled(true);
    removeShooter->setEnabled(false);
    saveGroup->setEnabled(false);
    ShooterCountChanged();
}

void CDialogGroups::ShowSelected(QListWidgetItem* item) {
    const QSignalBlocker quiet(groups);
    groups->clearSelection();
    groups->setCurrentItem(item, item ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
}

void CDialogGroups::ShowNoGroup() {
    shown_ = nullptr;
    ShowSelected(nullptr);
    shooters->clear();
    g_currentGroup = {};
    for (QPushButton* b : {deleteGroup, addShooter, removeShooter, saveGroup}) b->setEnabled(false);
}

void CDialogGroups::ShooterCountChanged() {
    // A group holds at most 100 shooters; the list never offers more than it can keep.
    addShooter->setEnabled(deleteGroup->isEnabled() && size_t(shooters->count()) < kMaxGroupNames);
}

void CDialogGroups::AddShooter() {
    const std::optional<QString> name = ask_(this, QStringLiteral("Введите имя стрелка"));
    if (!name) return;
    shooters->addItem(new NameItem(name->toStdString()));
    saveGroup->setEnabled(true);
    ShooterCountChanged();
}

void CDialogGroups::RemoveShooter() {
    const QList<QListWidgetItem*> selected = shooters->selectedItems();
    if (selected.isEmpty()) return;
    delete selected.first();
    saveGroup->setEnabled(true);
    removeShooter->setEnabled(!shooters->selectedItems().isEmpty());
    ShooterCountChanged();
}

bool CDialogGroups::Save() {
    // The list holds the first 100 names of a longer file: the others would be gone.
    const size_t inFile = g_currentGroup.namesInFile;
    if (inFile > kMaxGroupNames) {
        const std::string question = "В файле группы " + std::to_string(inFile) + " стрелков, в списке только первые " +
                                     std::to_string(kMaxGroupNames) + ".\nПри сохранении останутся только " +
                                     std::to_string(shooters->count()) + " стрелков из списка, остальные " +
                                     std::to_string(inFile - kMaxGroupNames) + " будут удалены.\nСохранить группу?";
        if (ShowMessage(question, kAppTitle, MsgIcon::Warning, MsgButtons::YesNo) != MsgAnswer::Yes) return false;
    }
    if (SaveGroup(ShooterNames()) != 0) {
        // A write the user asked for never fails without a word; the changes stay unsaved.
        Fail("Невозможно сохранить группу стрелков!");
        return false;
    }
    saveGroup->setEnabled(false);
    return true;
}

void CDialogGroups::CreateGroup() {
    const std::optional<QString> name = ask_(this, QStringLiteral("Введите название группы"));
    if (!name) return;
    const std::string text = name->toStdString();
    const int outcome = qorw::CreateGroup(text);
    if (outcome == kGroupNotCreated) {
        Fail("Невозможно создать группу стрелков!");
        return;
    }
    if (outcome == kGroupExists) {
        // Its shooters are kept: the group is opened instead of being emptied.
        for (int i = 0; i < groups->count(); ++i) {
            if (FoldCase(FileName(groups->item(i))) == FoldCase(text)) {
                groups->setCurrentRow(i);
                return;
            }
        }
    }
    groups->addItem(new NameItem(text));
}

void CDialogGroups::DeleteGroup() {
    if (!shown_) return;
    if (!qorw::DeleteGroup(FileName(shown_))) {
        Fail("Невозможно удалить группу!");
        return;
    }
    QListWidgetItem* gone = shown_;
    // Nothing is left to save: a later save must not bring the deleted file back.
    ShowNoGroup();
    const QSignalBlocker quiet(groups);
    delete gone;
    groups->setCurrentItem(nullptr, QItemSelectionModel::Clear);
}

void CDialogGroups::Exit() {
    if (OfferToSave()) accept();
}

void CDialogGroups::reject() { Exit(); }

}  // namespace qorw
