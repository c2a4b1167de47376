#pragma once
// "Список активных мишеней": the programmes of the program folder, the selected one shown as
// readable lines, and the buttons that open the editor on a new or the selected programme.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace qorw {

class CDialogActiveTargets;
class FileChooser;

class CDialogActiveTargetsList : public QDialog {
    Q_OBJECT
public:
    // files answers the editors' save and load dialogs.
    CDialogActiveTargetsList(FileChooser& files, QWidget* parent = nullptr);

    // The editors this list opened that are still open.
    QList<CDialogActiveTargets*> Editors() const;

private:
    void FillNames();
    void ShowSelected();
    CDialogActiveTargets* OpenEditor();
    void AddProgramme();
    void EditProgramme();
    void DeleteProgramme();
    QString SelectedName() const;

    FileChooser& files_;
    QListWidget* names_ = nullptr;
    QListWidget* shown_ = nullptr;
    QPushButton* edit_ = nullptr;
};

}  // namespace qorw
