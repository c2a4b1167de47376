#pragma once
// "Изменение коэффициентов пристрелки": the six coefficients of each target's channel-1 record
// typed by hand, a zeroing file chosen from the list (loaded at once) or typed, and on OK the
// five records put into use and written to that file. A thin window over CoefficientEditor.
#include <QDialog>
#include <array>

#include "zeroing/CoefficientEditor.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qorw {

class CDialogEditCoeffs : public QDialog {
    Q_OBJECT
public:
    // fileName: the zeroing dialog's current file ("Qorw.pr"), or empty; target 0..4.
    CDialogEditCoeffs(const std::string& fileName, int target, QWidget* parent = nullptr);

    // "Сохранить и выйти". Stays open when the typed name has a folder in it or the file cannot
    // be written; the live table is then as it was.
    void accept() override;

    const CoefficientEditor& Editor() const { return editor_; }

private:
    CoefficientEditor::Texts Read() const;
    void ShowTarget();
    void OnTargetToggled(int target, bool checked);

    CoefficientEditor editor_;
    QComboBox* file_ = nullptr;
    std::array<QRadioButton*, kZeroingTargets> targets_{};
    std::array<QLineEdit*, 6> edits_{};
};

}  // namespace qorw
