/*
 * Builds the coefficient editor's window over a CoefficientEditor, which holds all the values; the
 * window only moves texts between the six boxes and the editor. Choosing a list entry loads that
 * file through the editor and refills the boxes, while typing in the combo's line only marks a
 * file chosen. Radio toggles read the boxes back before another target is shown. accept hands the
 * boxes and the combo text to Accept and closes only on success.
 */
#include "zeroing/DialogEditCoeffs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/MessageSink.h"
#include "zeroing/DialogControls.h"
#include "zeroing/ZeroingSession.h"

namespace qorw {

CDialogEditCoeffs::CDialogEditCoeffs(const std::string& fileName, int target, QWidget* parent)
    : QDialog(parent), editor_(target) {
    setWindowTitle(QStringLiteral("Изменение коэффициентов пристрелки"));
    setAccessibleName(windowTitle());
    auto* grid = new QGridLayout(this);

    file_ = new QComboBox(this);
    file_->setEditable(true);
    file_->setInsertPolicy(QComboBox::NoInsert);
    const std::vector<std::string> names = CoefficientEditor::FileNames();
    for (const std::string& name : names) file_->addItem(QString::fromStdString(name));
    // A -1 from InitialEntry leaves no entry selected.
    file_->setCurrentIndex(CoefficientEditor::InitialEntry(names, fileName));
    grid->addWidget(BuddyLabel(QStringLiteral("Файл:  "), file_, this), 0, 0);
    grid->addWidget(file_, 0, 1);
    // textEdited fires only on typing, not on setCurrentIndex, so the initial entry alone never
    // marks a file chosen.
    connect(file_->lineEdit(), &QLineEdit::textEdited, this, [this] { editor_.MarkFileChosen(); });
    // activated fires only on a user's choice. The file goes into the live table at once, and the
    // boxes are refilled, dropping any text not yet read back.
    connect(file_, &QComboBox::activated, this, [this](int index) {
        editor_.ChooseFile(file_->itemText(index).toStdString());
        ShowTarget();
    });

    auto* targetRow = new QHBoxLayout;
    for (int t = 0; t < kZeroingTargets; ++t) {
        targets_[t] = new QRadioButton(QStringLiteral("Мишень %1").arg(t + 1), this);
        targets_[t]->setAccessibleName(targets_[t]->text());
        targetRow->addWidget(targets_[t]);
    }
    grid->addLayout(targetRow, 1, 0, 1, 2);

    // The captions follow the Texts box order that Show and ReadBack use.
    static const char* const kCaptions[6] = {"Смещение центра по X: ", "Смещение центра по Y: ", "Масштаб слева: ",
                                             "Масштаб справа: ",       "Масштаб сверху: ",       "Масштаб снизу: "};
    for (int i = 0; i < 6; ++i) {
        edits_[i] = new QLineEdit(this);
        grid->addWidget(BuddyLabel(QString::fromUtf8(kCaptions[i]), edits_[i], this), 2 + i, 0);
        grid->addWidget(edits_[i], 2 + i, 1);
    }

    QPushButton* reset = CaptionedButton(QStringLiteral("Сбросить пристрелку"), this);
    grid->addWidget(reset, 8, 0, 1, 2);
    connect(reset, &QPushButton::clicked, this, [this] {
        editor_.ResetTarget();
        ShowTarget();
    });
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = CaptionedButton(QStringLiteral("Сохранить и выйти"), this);
    QPushButton* cancel = CaptionedButton(QStringLiteral("Выйти без сохранения"), this);
    // Return presses OK in this dialog, even though CaptionedButton turns auto-default off.
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 9, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &CDialogEditCoeffs::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogEditCoeffs::reject);

    // The initial target is checked before the toggled connections exist, so no read-back of the
    // still empty boxes (atof gives 0) lands in a record.
    targets_[editor_.Target()]->setChecked(true);
    for (int t = 0; t < kZeroingTargets; ++t)
        connect(targets_[t], &QRadioButton::toggled, this, [this, t](bool checked) { OnTargetToggled(t, checked); });
    ShowTarget();
}

CoefficientEditor::Texts CDialogEditCoeffs::Read() const {
    CoefficientEditor::Texts texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = edits_[i]->text().toStdString();
    return texts;
}

void CDialogEditCoeffs::ShowTarget() {
    const CoefficientEditor::Texts texts = editor_.Show();
    for (size_t i = 0; i < texts.size(); ++i) edits_[i]->setText(QString::fromStdString(texts[i]));
}

// The exclusive radios report the old button unchecked and the new one checked. Only the checked
// one acts, and since the boxes still show the old target, SelectTarget stores them there first.
void CDialogEditCoeffs::OnTargetToggled(int target, bool checked) {
    if (!checked) return;
    editor_.SelectTarget(target, Read());
    ShowTarget();
}

void CDialogEditCoeffs::accept() {
    // The combo's current text, whether typed or chosen, names the file.
    const std::string name = file_->currentText().toStdString();
    switch (editor_.Accept(Read(), name)) {
        case CoefficientEditor::AcceptResult::Done:
            QDialog::accept();
            return;
        case CoefficientEditor::AcceptResult::BadName:
            ShowMessage("Недопустимое имя файла пристрелки: \"" + name + "\". Укажите имя файла без папки.",
                        "Ошибка", MsgIcon::Warning);
            return;
        case CoefficientEditor::AcceptResult::WriteFailed:
            ShowMessage(SaveFailedText(ZeroingFilePath(name)), "Ошибка", MsgIcon::Warning);
            return;
    }
}

}  // namespace qorw
