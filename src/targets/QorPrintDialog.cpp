/*
 * Builds the record-and-print dialog for one target position. The constructor fills the group,
 * shooter and comment boxes from the stored lists, shows the date, time and texts of the given
 * result (or the current moment), and filters the shooter box's focus. On focus, the shooter list
 * is read again for whatever group is typed, and the typed shooter text is kept. OK copies the
 * boxes into entry_, which CopyInto and PrintResult later write into a result. The second-shooter
 * flag follows the check box directly.
 */
#include "targets/QorPrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cstdlib>
#include <ctime>

#include "config/CommentList.h"
#include "config/Groups.h"
#include "ui/AccessibleNames.h"

namespace qorw {

namespace {

// NoInsert keeps typed text out of the list; the text is read from the box on OK.
QComboBox* EditableCombo(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(300);
    return box;
}

// Appends items to the box without clearing it first.
void Fill(QComboBox* box, const std::vector<std::string>& items) {
    for (const std::string& item : items) box->addItem(QString::fromStdString(item));
}

// Shows text in the box: as its entry when the list holds it, else as typed text with no entry
// current, so that the Down key takes the next entry or the first one.
void ShowText(QComboBox* box, const QString& text) {
    const int index = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(index);
    if (index < 0) box->setEditText(text);
}

// Reads the local time through POSIX localtime_r. The formats used here give 8 and 5 characters,
// well inside the buffer.
QString Now(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return QString::fromLatin1(text);
}

}  // namespace

CQorPrint::CQorPrint(int targetIndex, const ShooterResult* result, bool secondShooter, QWidget* parent)
    : QDialog(parent), secondShooter_(secondShooter) {
    setWindowTitle(QString::asprintf("Запись и печать.    Мишень N%i.", targetIndex + 1));
    date = new QLabel(this);
    time = new QLabel(this);
    date->setObjectName(QStringLiteral("date"));
    time->setObjectName(QStringLiteral("time"));
    group = EditableCombo(this);
    shooter = EditableCombo(this);
    comment = EditableCombo(this);
    grade = new QLineEdit(this);
    // Digits only, at most 9 of them: 999999999 still fits in the int that atoi returns.
    grade->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), grade));
    grade->setMaxLength(9);
    grade->setMaximumWidth(90);
    second = new QCheckBox(QStringLiteral("Второй стрелок"), this);
    analysis = new QCheckBox(QStringLiteral("Анализ выстрелов"), this);
    ok = new QPushButton(QStringLiteral("OK"), this);
    exit = new QPushButton(QStringLiteral("Выход"), this);
    ok->setDefault(true);
    NameAfterText({second, analysis, ok, exit});

    auto* grid = new QGridLayout;
    int row = 0;
    auto* when = new QHBoxLayout;
    when->addWidget(CaptionLabel(QStringLiteral("Дата:"), date, this));
    when->addWidget(date);
    when->addSpacing(20);
    when->addWidget(CaptionLabel(QStringLiteral("Время:"), time, this));
    when->addWidget(time);
    when->addStretch();
    // The date and time row spans both grid columns.
    grid->addLayout(when, row++, 0, 1, 2);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Группа:", group}, {"Стрелок:", shooter}, {"Комментарий:", comment}, {"Оценка:", grade}};
    // Each caption goes in column 0 and its control in column 1 of the same row.
    for (const auto& [caption, control] : rows) {
        grid->addWidget(CaptionLabel(QString::fromUtf8(caption), control, this), row, 0);
        grid->addWidget(control, row++, 1);
    }
    grid->addWidget(second, row++, 1);
    grid->addWidget(analysis, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    Fill(comment, ReadCommentList());
    ListGroups();
    // Each group shown by its name, its file's own bytes beside it (an older name may not be UTF-8).
    for (const std::string& name : g_groupNames)
        group->addItem(QString::fromStdString(GroupShownName(name)), QByteArray::fromStdString(name));
    // The shooter box starts with the current group's names. A different group typed later is read
    // on the next focus.
    ReadGroup(g_currentGroup.path);
    Fill(shooter, g_currentGroup.names);

    // The date is the first 8 characters of the start text and the time is its last 8.
    if (result && !result->startText.empty()) {
        const QString start = QString::fromStdString(result->startText);
        date->setText(start.left(8));
        time->setText(start.right(8));
    } else {
        // Nothing has been shot yet: the moment of the entry.
        date->setText(Now("%d.%m.%y"));
        time->setText(Now("%H:%M"));
    }
    ShowText(group, result ? QString::fromStdString(result->groupName) : QString());
    ShowText(shooter, result ? QString::fromStdString(result->shooterName) : QString());
    ShowText(comment, result ? QString::fromStdString(result->comment) : QString());
    // A grade of 0 or less leaves the field empty.
    if (result && result->grade > 0) grade->setText(QString::number(result->grade));
    second->setChecked(secondShooter_);
    // Named by their captions, the date and time are read as the texts that follow them.
    date->setAccessibleDescription(date->text());
    time->setAccessibleDescription(time->text());

    shooter->installEventFilter(this);
    connect(second, &QCheckBox::toggled, this, [this](bool on) { secondShooter_ = on; });
    connect(ok, &QPushButton::clicked, this, &CQorPrint::Confirm);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

bool CQorPrint::eventFilter(QObject* watched, QEvent* event) {
    // The base filter's result is returned, so the focus event still reaches the box.
    if (watched == shooter && event->type() == QEvent::FocusIn) RefillShooters();
    return QDialog::eventFilter(watched, event);
}

void CQorPrint::RefillShooters() {
    // The shooters of whatever group is typed now. What the box holds stays: a name typed or
    // taken from the result is not lost by coming back to the box.
    const QString typed = shooter->currentText();
    const int listed = group->findText(group->currentText(), Qt::MatchExactly);
    // A group found in the list uses its stored bytes. Text typed freely is converted to a UTF-8
    // string and used as the name.
    ReadGroup(GroupFilePath(listed >= 0 ? group->itemData(listed).toByteArray().toStdString()
                                        : group->currentText().toStdString()));
    // Blocks the box's signals while it is emptied and refilled.
    const QSignalBlocker quiet(shooter);
    shooter->clear();
    Fill(shooter, g_currentGroup.names);
    ShowText(shooter, typed);
}

void CQorPrint::Confirm() {
    entry_.group = group->currentText().toStdString();
    entry_.shooter = shooter->currentText().toStdString();
    entry_.comment = comment->currentText().toStdString();
    // The validator allows only digits, so the Latin-1 conversion loses nothing. An empty field
    // gives 0.
    entry_.grade = std::atoi(grade->text().toLatin1().constData());
    accept();
}

void CQorPrint::CopyInto(ShooterResult& result) const {
    result.groupName = entry_.group;
    result.shooterName = entry_.shooter;
    result.comment = entry_.comment;
    result.grade = entry_.grade;
}

// With copyDialogFields false, fill stays an empty std::function. The qualified name calls the
// namespace's free PrintResult, not this member.
int CQorPrint::PrintResult(const ExerciseDescription& exercise, ShooterResult* result, bool useDefaultPrinter,
                           bool copyDialogFields, const PrinterChooser& choose) {
    std::function<void(ShooterResult&)> fill;
    if (copyDialogFields) fill = [this](ShooterResult& r) { CopyInto(r); };
    return qorw::PrintResult(exercise, result, useDefaultPrinter, choose, fill, -1, analysis->isChecked());
}

}  // namespace qorw
