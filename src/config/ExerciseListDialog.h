#pragma once
// "Список упражнений": the exercises of a category with the category's comment. Selecting an
// exercise loads it into the main window at once and shows its description; "Добавить",
// "Изменить" and "Удалить" create, change and delete exercise files. Modeless, one at a time,
// owned by the main frame; "Выход" and the close box only hide it.
#include <QDialog>

#include "config/ExerciseDescription.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace qorw {

class CMainFrame;

class CDialogExecList : public QDialog {
    Q_OBJECT
public:
    explicit CDialogExecList(CMainFrame& frame);

    int Category() const;
    // The selected exercise's name, empty when none.
    QString SelectedName() const;

private:
    void FillList();
    void ShowComment();
    void ExerciseSelected();
    void ShowDescription(const QString& name, const ExerciseDescription& d);
    void AddExercise();
    void EditExercise();
    void DeleteExercise();
    // Puts name into the sorted list (once) and selects it without loading it again.
    void SelectQuietly(const QString& name);
    std::string SelectedPath() const;
    void EnableEntryButtons(bool enabled);

    CMainFrame& frame_;
    QComboBox* categories_ = nullptr;
    QListWidget* exercises_ = nullptr;
    QTextEdit* text_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* remove_ = nullptr;
};

}  // namespace qorw
