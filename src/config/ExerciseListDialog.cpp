/*
 * Builds the exercise list dialog: a category box, the sorted exercise names of that category,
 * four buttons and a read-only pane. Changing category refills the list and shows the category's
 * comment; selecting a name asks the main frame to open that file and shows its description.
 * Adding runs the editor, saves the working description in the category's folder and selects it;
 * editing works only on the exercise the frame has loaded from the selected path; deleting removes
 * the file and its entry. Signals are blocked wherever the list changes by code, so only the
 * user's selection loads an exercise.
 */
#include "config/ExerciseListDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "config/ExerciseDescriptionText.h"
#include "config/ExerciseFile.h"
#include "config/ExerciseFolders.h"
#include "config/FileErrors.h"
#include "config/FrameDialogs.h"
#include "config/MainFrame.h"
#include "config/ProgramFolder.h"
#include "engine/Exercise.h"
#include "platform/MessageSink.h"
#include "ui/AccessibleNames.h"

namespace qorw {

namespace {

QTextCharFormat Plain() {
    QTextCharFormat f;
    f.setFontWeight(QFont::Normal);
    f.setFontUnderline(false);
    return f;
}

QTextCharFormat Bold() {
    QTextCharFormat f = Plain();
    f.setFontWeight(QFont::Bold);
    return f;
}

QTextBlockFormat Aligned(Qt::Alignment alignment) {
    QTextBlockFormat f;
    f.setAlignment(alignment);
    return f;
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CDialogExecList::CDialogExecList(CMainFrame& frame) : QDialog(&frame), frame_(frame) {
    setWindowTitle(QStringLiteral("Список упражнений"));
    categories_ = new QComboBox(this);
    categories_->setAccessibleName(QStringLiteral("Категория упражнений"));
    for (const std::string& category : ExerciseCategories()) categories_->addItem(Text(category));
    exercises_ = new QListWidget(this);
    exercises_->setAccessibleName(QStringLiteral("Упражнения"));
    auto* add = new QPushButton(QStringLiteral("Добавить"), this);
    edit_ = new QPushButton(QStringLiteral("Изменить"), this);
    remove_ = new QPushButton(QStringLiteral("Удалить"), this);
    auto* quit = new QPushButton(QStringLiteral("Выход"), this);
    text_ = new QTextEdit(this);
    text_->setReadOnly(true);
    QLabel* caption = CaptionLabel(QStringLiteral("Выбранное упражнение:"), text_, this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, edit_, remove_, quit}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(categories_);
    layout->addWidget(exercises_, 2);
    layout->addLayout(buttons);
    layout->addWidget(caption);
    layout->addWidget(text_, 3);
    resize(460, 600);

    connect(categories_, &QComboBox::currentIndexChanged, this, &CDialogExecList::FillList);
    connect(exercises_, &QListWidget::itemSelectionChanged, this, &CDialogExecList::ExerciseSelected);
    connect(add, &QPushButton::clicked, this, &CDialogExecList::AddExercise);
    connect(edit_, &QPushButton::clicked, this, &CDialogExecList::EditExercise);
    connect(remove_, &QPushButton::clicked, this, &CDialogExecList::DeleteExercise);
    connect(quit, &QPushButton::clicked, this, &QWidget::hide);
    // Adding the first item already made index 0 current, so setting it again may emit nothing;
    // FillList is called directly so the list is filled either way.
    categories_->setCurrentIndex(0);
    FillList();
}

// currentIndex is -1 when the box has no items; the max maps that to the first category.
int CDialogExecList::Category() const { return std::max(categories_->currentIndex(), 0); }

QString CDialogExecList::SelectedName() const {
    const QList<QListWidgetItem*> selected = exercises_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// With nothing selected the name is empty; every caller checks SelectedName before using this
// path.
std::string CDialogExecList::SelectedPath() const {
    return ExerciseFilePath(Category(), SelectedName().toStdString());
}

void CDialogExecList::EnableEntryButtons(bool enabled) {
    edit_->setEnabled(enabled);
    remove_->setEnabled(enabled);
}

void CDialogExecList::FillList() {
    ShowComment();
    std::vector<std::string> names = ListExercises(Category());
    // NameLess is the order SelectQuietly inserts by, so an added name lands where a refill would
    // put it.
    std::sort(names.begin(), names.end(), NameLess);
    // Without the blocker, clear() would fire itemSelectionChanged and run ExerciseSelected; no
    // row is selected afterwards, so the entry buttons go off.
    const QSignalBlocker quiet(exercises_);
    exercises_->clear();
    for (const std::string& name : names) exercises_->addItem(Text(name));
    EnableEntryButtons(false);
}

void CDialogExecList::ShowComment() {
    // A blank in the heading format, the first line in it too, every later line plain.
    text_->clear();
    QTextCursor cursor(text_->document());
    QTextCharFormat heading = Bold();
    heading.setFontUnderline(true);
    cursor.setBlockFormat(Aligned(Qt::AlignHCenter));
    cursor.insertText(QStringLiteral(" "), heading);
    bool first = true;
    // Each line closes its block and opens a left-aligned one, so only the leading blank and the
    // first line share the centred block.
    for (const std::string& line : ShownCommentLines(Category())) {
        cursor.insertText(Text(line), first ? heading : Plain());
        cursor.insertBlock(Aligned(Qt::AlignLeft), Plain());
        first = false;
    }
}

void CDialogExecList::ShowDescription(const QString& name, const ExerciseDescription& d) {
    text_->clear();
    QTextCursor cursor(text_->document());
    cursor.insertText(QStringLiteral(" "), Plain());
    // Each pair becomes one line: the label and ": " plain, then the value in bold.
    for (const auto& [label, value] : DescribeExercise(name.toStdString(), d)) {
        cursor.insertText(Text(label) + QStringLiteral(": "), Plain());
        cursor.insertText(Text(value), Bold());
        cursor.insertBlock(QTextBlockFormat(), Plain());
    }
}

void CDialogExecList::ExerciseSelected() {
    const QString name = SelectedName();
    EnableEntryButtons(!name.isEmpty());
    if (name.isEmpty()) return;
    // A file that cannot be read leaves no exercise and says nothing; the pane goes back to
    // the comment rather than keep the description of another exercise.
    if (frame_.OpenListedExercise(SelectedPath())) ShowDescription(name, frame_.Exercise()->description);
    else ShowComment();
    // Focus goes back to the list once the frame has opened the exercise.
    activateWindow();
    exercises_->setFocus();
}

void CDialogExecList::SelectQuietly(const QString& name) {
    const QSignalBlocker quiet(exercises_);
    // A name already listed is selected, not added twice; otherwise it goes in before the first
    // row that is not NameLess than it, so with "a" and "c" listed, "b" goes to row 1.
    QList<QListWidgetItem*> same = exercises_->findItems(name, Qt::MatchExactly);
    if (same.isEmpty()) {
        int row = 0;
        while (row < exercises_->count() && NameLess(exercises_->item(row)->text().toStdString(), name.toStdString()))
            ++row;
        exercises_->insertItem(row, name);
        same = {exercises_->item(row)};
    }
    // Under the blocker setCurrentItem fires no selection signal, so the exercise just written is
    // not opened again.
    exercises_->setCurrentItem(same.first());
    EnableEntryButtons(true);
}

void CDialogExecList::AddExercise() {
    // If the editor is not accepted nothing is saved and the list stays as it is.
    if (!frame_.RunExerciseEditor(this)) return;
    // The list finds its exercises by name in the category's folder, so the file goes there and
    // nowhere else; an exercise of that name, whatever its case, is replaced only on a "Yes".
    const int category = Category();
    const auto path = ChooseFileToSaveIn(
        frame_.Dialogs(), this, ExerciseSaveRequest("Введите название упражнения", ExerciseFolder(category)),
        [category](const std::string& chosen) { return ExerciseFilePath(category, ExerciseNameOfPath(chosen)); });
    if (!path) return;
    const std::string name = ExerciseNameOfPath(*path);
    // The frame's exercise takes the working description before the write, so the file and the
    // pane show the same description; a failed write returns before the list changes.
    frame_.ReplaceExercise(g_workingDescription);
    if (!frame_.WriteExercise(*path)) return;
    SelectQuietly(Text(name));
    ShowDescription(Text(name), frame_.Exercise()->description);
}

void CDialogExecList::EditExercise() {
    // Only the exercise selected here is changed here: writing another one over its file
    // would lose it.
    const CExercise* current = frame_.Exercise();
    if (!current || SelectedName().isEmpty() || current->Path() != SelectedPath()) {
        ShowMessage("Выбранное упражнение не загружено.", kAppTitle, MsgIcon::Info);
        return;
    }
    if (!frame_.EditExercise()) return;
    ShowDescription(SelectedName(), frame_.Exercise()->description);
}

void CDialogExecList::DeleteExercise() {
    if (SelectedName().isEmpty()) return;
    // A file that cannot be removed is reported and keeps its entry.
    if (!RemoveFileReporting(SelectedPath())) return;
    const QSignalBlocker quiet(exercises_);
    // SelectedName was not empty, so selectedItems has a first item; deleting it removes its row,
    // and the blocker keeps that from loading another exercise.
    delete exercises_->selectedItems().first();
    exercises_->clearSelection();
    EnableEntryButtons(false);
}

}  // namespace qorw
