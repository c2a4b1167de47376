/*
 * Lists the programme names from the program folder and shows the selected programme's description
 * beside them. Selecting a name drives both the description and whether Edit is enabled. Editors
 * open as modeless children that delete themselves on close, and each one's Saved signal refills
 * the names. A refill keeps the selection while its signals are blocked, so the description is not
 * rebuilt. Delete removes the file first and only then the entry.
 */
#include "active/ActiveTargetsListDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "active/ActiveTargetsDialog.h"
#include "active/ProgrammeFiles.h"
#include "config/FileErrors.h"
#include "ui/AccessibleNames.h"

namespace qorw {

CDialogActiveTargetsList::CDialogActiveTargetsList(FileChooser& files, QWidget* parent)
    : QDialog(parent), files_(files) {
    setWindowTitle(QStringLiteral("Список активных мишеней"));
    auto* layout = new QGridLayout(this);
    names_ = new QListWidget(this);
    names_->setAccessibleName(QStringLiteral("Программы активных мишеней"));
    shown_ = new QListWidget(this);
    QLabel* caption = CaptionLabel(QStringLiteral("Выбранный файл:"), shown_, this);

    auto* add = new QPushButton(QStringLiteral("Добавить"), this);
    edit_ = new QPushButton(QStringLiteral("Редактировать"), this);
    auto* remove = new QPushButton(QStringLiteral("Удалить"), this);
    auto* quit = new QPushButton(QStringLiteral("Выход"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, edit_, remove, quit}) buttons->addWidget(b);
    buttons->addStretch();

    // Names span both rows of column 0 and the buttons column 1; column 2 holds caption over
    // description, stretched 2 to 1 against the names.
    layout->addWidget(names_, 0, 0, 2, 1);
    layout->addLayout(buttons, 0, 1, 2, 1);
    layout->addWidget(caption, 0, 2);
    layout->addWidget(shown_, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 2);
    resize(640, 360);

    connect(names_, &QListWidget::itemSelectionChanged, this, &CDialogActiveTargetsList::ShowSelected);
    connect(add, &QPushButton::clicked, this, &CDialogActiveTargetsList::AddProgramme);
    connect(edit_, &QPushButton::clicked, this, &CDialogActiveTargetsList::EditProgramme);
    connect(remove, &QPushButton::clicked, this, &CDialogActiveTargetsList::DeleteProgramme);
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    FillNames();
    // Edit stays disabled until a name is selected.
    edit_->setEnabled(false);
}

// Open editors are direct children of this type; WA_DeleteOnClose removes them once they close.
QList<CDialogActiveTargets*> CDialogActiveTargetsList::Editors() const {
    return findChildren<CDialogActiveTargets*>(QString(), Qt::FindDirectChildrenOnly);
}

QString CDialogActiveTargetsList::SelectedName() const {
    const QList<QListWidgetItem*> selected = names_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// With signals blocked, ShowSelected does not run: when the kept name is gone nothing is selected,
// and the description and Edit button stay as they were.
void CDialogActiveTargetsList::FillNames() {
    // The selection survives a refill, without showing the programme again.
    const QString keep = SelectedName();
    const QSignalBlocker quiet(names_);
    names_->clear();
    for (const std::string& name : ListProgrammes()) names_->addItem(QString::fromStdString(name));
    const QList<QListWidgetItem*> same = names_->findItems(keep, Qt::MatchExactly);
    if (!keep.isEmpty() && !same.isEmpty()) names_->setCurrentItem(same.first());
}

void CDialogActiveTargetsList::ShowSelected() {
    shown_->clear();
    const QString name = SelectedName();
    edit_->setEnabled(!name.isEmpty());
    if (name.isEmpty()) return;
    // Each line of the description becomes one list row.
    for (const std::string& line : DescribeProgrammeFile(name.toStdString()))
        shown_->addItem(QString::fromStdString(line));
}

CDialogActiveTargets* CDialogActiveTargetsList::OpenEditor() {
    // Parented to the list, so Editors() finds it.
    auto* editor = new CDialogActiveTargets(files_, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // A saved programme shows in the list at once.
    connect(editor, &CDialogActiveTargets::Saved, this, &CDialogActiveTargetsList::FillNames);
    editor->show();
    return editor;
}

void CDialogActiveTargetsList::AddProgramme() {
    OpenEditor();
    // Names are refilled right away as well as on each Saved signal.
    FillNames();
}

void CDialogActiveTargetsList::EditProgramme() {
    const QString name = SelectedName();
    if (name.isEmpty()) return;
    OpenEditor()->EditProgramme(name.toStdString());
    FillNames();
}

void CDialogActiveTargetsList::DeleteProgramme() {
    const QString name = SelectedName();
    if (name.isEmpty()) return;
    // A file that cannot be removed is reported and keeps its entry.
    if (!RemoveFileReporting(ProgrammePath(name.toStdString()))) return;
    const QSignalBlocker quiet(names_);
    // The entry is deleted directly instead of refilling; because signals are blocked,
    // ShowSelected's work of clearing the description and disabling Edit is done by hand below.
    delete names_->selectedItems().first();
    names_->clearSelection();
    shown_->clear();
    edit_->setEnabled(false);
}

}  // namespace qorw
