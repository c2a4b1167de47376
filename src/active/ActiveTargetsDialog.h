#pragma once
// "Активные мишени": the editor of one active-target programme, a modeless child of the
// programme list. The rules live in ProgrammeEditor; this window maps its controls onto it.
#include <QDialog>

#include "active/ProgrammeEditor.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace qorw {

class FileChooser;

class CDialogActiveTargets : public QDialog {
    Q_OBJECT
public:
    // A new programme; files answers the save and load dialogs.
    CDialogActiveTargets(FileChooser& files, QWidget* parent = nullptr);

    // "Редактировать": the programme name.act, saved back under its own name.
    void EditProgramme(const std::string& name);
    const ProgrammeEditor& Editor() const { return editor_; }

signals:
    // A programme file was written.
    void Saved();

private:
    void Add();
    void Remove();
    void Save();
    void LoadFile();
    void ShowProgramme();
    ProgrammeInput Input() const;

    FileChooser& files_;
    ProgrammeEditor editor_;
    QListWidget* lines_ = nullptr;
    QLineEdit* delay_ = nullptr;
    QRadioButton* lightOn_ = nullptr;
    QRadioButton* lightOff_ = nullptr;
    QRadioButton* shots_ = nullptr;
    QRadioButton* random_ = nullptr;
    QRadioButton* stop_ = nullptr;
    QLineEdit* lightOnTarget_ = nullptr;
    QLineEdit* lightOffTarget_ = nullptr;
    QLineEdit* shotsTarget_ = nullptr;
    QLineEdit* shotsCount_ = nullptr;
    QLineEdit* randomHighest_ = nullptr;
    QLineEdit* randomSeconds_ = nullptr;
};

}  // namespace qorw
