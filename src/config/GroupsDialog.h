#pragma once
// "Группы стрелков": creates and deletes groups and edits their shooter lists. It opens with no
// group selected; selecting one shows its shooters. The enabled state
// of "Сохранить группу" is the dialog's record of unsaved changes: switching to another group
// and leaving ask whether to save them.
#include <QDialog>
#include <functional>
#include <optional>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qorw {

class CDialogGroups : public QDialog {
    Q_OBJECT
public:
    // Asks for a name with a prompt; nothing when the user closed the question.
    using NameAsker = std::function<std::optional<QString>(QWidget* parent, const QString& prompt)>;

    // ask: how names are asked for (CDialogGroupName when empty).
    explicit CDialogGroups(QWidget* parent = nullptr, NameAsker ask = {});

    QListWidget* groups = nullptr;
    QListWidget* shooters = nullptr;
    QPushButton* createGroup = nullptr;
    QPushButton* deleteGroup = nullptr;
    QPushButton* addShooter = nullptr;
    QPushButton* removeShooter = nullptr;
    QPushButton* saveGroup = nullptr;
    QPushButton* exit = nullptr;

    // Closing the window is "Выход".
    void reject() override;

private:
    void GroupSelected();
    // Selects item (none: nothing) without opening it.
    void ShowSelected(QListWidgetItem* item);
    // No group open: nothing selected, no shooters, nothing a save could write to.
    void ShowNoGroup();
    void CreateGroup();
    void DeleteGroup();
    void AddShooter();
    void RemoveShooter();
    bool Save();
    void Exit();
    // Asks about unsaved changes and saves on Yes; false when saving failed.
    bool OfferToSave();
    std::vector<std::string> ShooterNames() const;
    void ShooterCountChanged();

    NameAsker ask_;
    QListWidgetItem* shown_ = nullptr;  // the group whose shooters the right list shows
};

}  // namespace qorw
