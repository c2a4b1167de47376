/*
 * Maps a window of controls onto a ProgrammeEditor, which keeps the programme's lines and
 * position. Input() reads every control into a ProgrammeInput as plain text; Add and Remove pass
 * it to the editor, and ShowProgramme then rebuilds the list from the editor's shown lines and
 * position. Choosing a list row moves the editor's position, while rebuilds keep that signal
 * blocked. Save writes a named programme back under its name and closes the window; an unnamed one
 * goes through a file chooser that is limited to the program folder. Each successful write emits
 * Saved.
 */
#include "active/ActiveTargetsDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "active/ProgrammeFiles.h"
#include "config/ProgramFolder.h"
#include "ui/FileChooser.h"
#include "ui/AccessibleNames.h"
#include "ui/FormControls.h"

namespace qorw {

namespace {

// Shared by the save and load choosers.
const char* const kProgrammeFilter = "Active targets data file (*.act)";

}  // namespace

CDialogActiveTargets::CDialogActiveTargets(FileChooser& files, QWidget* parent) : QDialog(parent), files_(files) {
    setWindowTitle(QStringLiteral("Активные мишени"));
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    lines_ = new QListWidget(this);
    lines_->setMinimumWidth(280);
    left->addWidget(CaptionLabel(QStringLiteral("Последовательность действий"), lines_, this));
    left->addWidget(lines_);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* delayRow = new QHBoxLayout;
    // Defaults to 5 seconds; the validator admits digits, points and commas, empty text too, and
    // the text reaches the editor unparsed.
    delay_ = new QLineEdit(QStringLiteral("5"), this);
    delay_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), delay_));
    delay_->setMaximumWidth(60);
    delayRow->addWidget(CaptionLabel(QStringLiteral("Через "), delay_, this));
    delayRow->addWidget(delay_);
    delayRow->addWidget(new QLabel(QStringLiteral("секунд"), this));
    delayRow->addStretch();
    right->addLayout(delayRow);

    auto* actions = new QGroupBox(QStringLiteral("Действия"), this);
    auto* grid = new QGridLayout(actions);
    lightOn_ = new QRadioButton(QStringLiteral("Включить подсветку мишени "), actions);
    lightOff_ = new QRadioButton(QStringLiteral("Выключить подсветку мишени "), actions);
    shots_ = new QRadioButton(QStringLiteral("Выстрелы мишени"), actions);
    random_ = new QRadioButton(QStringLiteral("Случайное зажигание мишеней"), actions);
    stop_ = new QRadioButton(QStringLiteral("Стоп (прекратить действия мишеней)"), actions);
    auto* group = new QButtonGroup(this);
    // One exclusive group with light-on checked, so exactly one action is chosen when Input()
    // reads them.
    for (QRadioButton* b : {lightOn_, lightOff_, shots_, random_, stop_}) group->addButton(b);
    lightOn_->setChecked(true);

    // The two light captions carry a trailing space for the layout and are trimmed here; the shots
    // caption has none.
    lightOnTarget_ = DigitsEdit(actions, QStringLiteral("1"), lightOn_->text().trimmed());
    lightOffTarget_ = DigitsEdit(actions, QStringLiteral("1"), lightOff_->text().trimmed());
    shotsTarget_ = DigitsEdit(actions, QStringLiteral("1"), shots_->text());
    shotsCount_ = DigitsEdit(actions, QStringLiteral("3"));
    randomHighest_ = DigitsEdit(actions, QStringLiteral("5"));
    randomSeconds_ = DigitsEdit(actions, QStringLiteral("1"));

    grid->addWidget(lightOn_, 0, 0);
    grid->addWidget(lightOnTarget_, 0, 1);
    grid->addWidget(lightOff_, 1, 0);
    grid->addWidget(lightOffTarget_, 1, 1);
    grid->addWidget(shots_, 2, 0);
    grid->addWidget(shotsTarget_, 2, 1);
    grid->addWidget(CaptionLabel(QStringLiteral("кол-во"), shotsCount_, actions), 2, 2);
    grid->addWidget(shotsCount_, 2, 3);
    grid->addWidget(random_, 3, 0);
    // With the default, the row reads "1-5" before the seconds field.
    grid->addWidget(CaptionLabel(QStringLiteral("1-"), randomHighest_, actions), 3, 1, Qt::AlignRight);
    grid->addWidget(randomHighest_, 3, 2);
    grid->addWidget(CaptionLabel(QStringLiteral("на время"), randomSeconds_, actions), 3, 3);
    grid->addWidget(randomSeconds_, 3, 4);
    grid->addWidget(new QLabel(QStringLiteral("сек."), actions), 3, 5);
    // Stop has no fields of its own and spans all six columns.
    grid->addWidget(stop_, 4, 0, 1, 6);
    right->addWidget(actions);

    auto* buttons = new QGridLayout;
    auto* add = new QPushButton(QStringLiteral("Добавить"), this);
    auto* remove = new QPushButton(QStringLiteral("Удалить"), this);
    auto* save = new QPushButton(QStringLiteral("Сохранить файл"), this);
    auto* load = new QPushButton(QStringLiteral("Загрузить файл"), this);
    auto* quit = new QPushButton(QStringLiteral("Выход"), this);
    buttons->addWidget(add, 0, 0);
    buttons->addWidget(remove, 0, 1);
    buttons->addWidget(save, 1, 0);
    buttons->addWidget(load, 1, 1);
    buttons->addWidget(quit, 2, 1);
    right->addLayout(buttons);
    right->addStretch();
    layout->addLayout(right);

    connect(add, &QPushButton::clicked, this, &CDialogActiveTargets::Add);
    connect(remove, &QPushButton::clicked, this, &CDialogActiveTargets::Remove);
    connect(save, &QPushButton::clicked, this, &CDialogActiveTargets::Save);
    connect(load, &QPushButton::clicked, this, &CDialogActiveTargets::LoadFile);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    // Only user choices reach the editor; ShowProgramme blocks this signal while it refills.
    connect(lines_, &QListWidget::currentRowChanged, this, [this](int row) { editor_.Select(row); });
    // A new window shows the editor's empty programme at once.
    ShowProgramme();
}

// Load fills the lines, and SetName makes a later Save write back under this name and close.
void CDialogActiveTargets::EditProgramme(const std::string& name) {
    editor_.Load(name);
    editor_.SetName(name);
    ShowProgramme();
}

ProgrammeInput CDialogActiveTargets::Input() const {
    ProgrammeInput in;
    in.delay = delay_->text().toStdString();
    // Light-on is the fallback when none of the other four is checked.
    in.action = lightOff_->isChecked() ? ProgrammeAction::LightOff
                : shots_->isChecked()  ? ProgrammeAction::TargetShots
                : random_->isChecked() ? ProgrammeAction::RandomLighting
                : stop_->isChecked()   ? ProgrammeAction::Stop
                                       : ProgrammeAction::LightOn;
    // Every field is passed whatever the action; the editor picks the ones it needs and checks
    // them.
    in.lightOnTarget = lightOnTarget_->text().toStdString();
    in.lightOffTarget = lightOffTarget_->text().toStdString();
    in.shotsTarget = shotsTarget_->text().toStdString();
    in.shotsCount = shotsCount_->text().toStdString();
    in.randomHighest = randomHighest_->text().toStdString();
    in.randomSeconds = randomSeconds_->text().toStdString();
    return in;
}

void CDialogActiveTargets::ShowProgramme() {
    const QSignalBlocker quiet(lines_);
    lines_->clear();
    for (const std::string& line : editor_.Shown()) lines_->addItem(QString::fromStdString(line));
    // The highlighted row follows the editor, for example onto a line just added.
    lines_->setCurrentRow(editor_.Position());
}

void CDialogActiveTargets::Add() {
    editor_.Add(Input());
    ShowProgramme();
}

void CDialogActiveTargets::Remove() {
    editor_.Remove();
    ShowProgramme();
}

void CDialogActiveTargets::Save() {
    if (!editor_.Name().empty()) {
        // An edited programme goes back under its own name and the editor closes; kept open
        // when the file cannot be written, so nothing is lost.
        if (!editor_.SaveAs(editor_.Name())) return;
        emit Saved();
        close();
        return;
    }
    // Programmes are looked up by name in the program folder, so the file goes there and
    // nowhere else; a programme of that name, whatever its case, is replaced only on a "Yes".
    const auto path =
        ChooseFileToSaveIn(files_, this, {true, kProgrammeFilter, "act", "Введите имя файла", ProgramFolder()},
                           [](const std::string& chosen) { return ProgrammePath(ProgrammeName(chosen)); });
    // A cancelled chooser writes nothing.
    if (!path) return;
    // The file is written under the name taken from the chosen path; unlike the named case, the
    // window stays open.
    if (editor_.SaveAs(ProgrammeName(*path))) emit Saved();
}

void CDialogActiveTargets::LoadFile() {
    // The programme is loaded by its name, not by the full path.
    const auto path = files_.ChooseFile(this, {false, kProgrammeFilter, "", "*.act", ProgramFolder()});
    if (!path) return;
    editor_.Load(ProgrammeName(*path));
    ShowProgramme();
}

}  // namespace qorw
