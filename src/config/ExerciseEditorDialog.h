#pragma once
// "Новое упражнение": the exercise editor. Modal; it works on the working description, which
// it fills its controls from and takes the values back into (ExerciseEditorForm holds the
// rules; this window maps the form onto its controls).
#include <QDialog>
#include <array>

#include "config/ExerciseEditorForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qorw {

class FrameDialogs;

class CDialogNewExec : public QDialog {
    Q_OBJECT
public:
    // dialogs answers "Сохранить в файл..." and opens the programme list for "Добавить".
    CDialogNewExec(FrameDialogs& dialogs, QWidget* parent = nullptr);

    // The controls as the form sees them, and the values taken into the working description.
    ExerciseForm Form() const;
    void TakeValues();

private:
    void Build();
    void ShowForm(const ExerciseForm& form);
    void ShooterToggled(int position, bool checked);
    void AddProgramme();
    void SaveToFile();

    FrameDialogs& dialogs_;
    std::array<QCheckBox*, kTargetPositions> shooters_{};
    std::array<QComboBox*, kTargetPositions> types_{};
    QComboBox* shots_ = nullptr;
    QLineEdit* shotsEdit_ = nullptr;
    QComboBox* time_ = nullptr;
    QLineEdit* timeEdit_ = nullptr;
    QCheckBox* fireTransfer_ = nullptr;
    QCheckBox* repeat_ = nullptr;
    QLineEdit* repeatPause_ = nullptr;
    QCheckBox* competition_ = nullptr;
    QLineEdit* sightingShots_ = nullptr;
    QCheckBox* bothShooters_ = nullptr;
    QCheckBox* aimMark_ = nullptr;
    QCheckBox* triggerJerk_ = nullptr;
    QCheckBox* aimTrace_ = nullptr;
    QComboBox* zeroing_ = nullptr;
    QCheckBox* smartTarget_ = nullptr;
    QComboBox* programme_ = nullptr;
    QComboBox* soundStart_ = nullptr;
    QComboBox* soundShot_ = nullptr;
    QComboBox* soundEnd_ = nullptr;
};

}  // namespace qorw
