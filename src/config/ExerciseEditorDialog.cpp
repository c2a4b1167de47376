/*
 * Builds the exercise editor window and moves data between its controls and an ExerciseForm. The
 * constructor fills the form from the global working description and the editor sources, ShowForm
 * puts that form on the controls, and Form reads it back. TakeValues hands the form read back to
 * TakeExerciseForm, which writes the global working description. OK and save-to-file both call
 * TakeValues first, so saving to a file also changes the working description. Signals are blocked
 * while a form is shown, so filling the controls does not fire the handlers that reset window
 * placement or change which edits are enabled.
 */
#include "config/ExerciseEditorDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "active/ActiveTargetsListDialog.h"
#include "config/ExerciseFile.h"
#include "config/FileErrors.h"
#include "config/FrameDialogs.h"
#include "config/ProgramFolder.h"
#include "config/SoundList.h"
#include "targets/TargetType.h"
#include "ui/AccessibleNames.h"
#include "ui/FormControls.h"

namespace qorw {

namespace {

// Every combo box here is sized for about 26 characters whatever its items hold, so long file or
// sound names do not widen the dialog.
QComboBox* Combo(QWidget* parent, const QString& name) {
    auto* combo = new QComboBox(parent);
    combo->setAccessibleName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(26);
    return combo;
}

// Signals are blocked while the items are replaced, so clear() and setCurrentIndex() fire no
// currentIndexChanged. That is why ShowForm enables shotsEdit_ and timeEdit_ itself. A selected
// index of -1 leaves no item current.
void SetChoices(QComboBox* combo, const ChoiceList& list) {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const std::string& item : list.items) combo->addItem(QString::fromStdString(item));
    combo->setCurrentIndex(list.selected);
    combo->setEnabled(list.enabled);
}

// Reads a combo box back into the same shape SetChoices takes, so showing a form and reading it
// back gives the same lists. currentIndex is -1 when nothing is selected.
ChoiceList Choices(const QComboBox* combo) {
    ChoiceList list;
    for (int i = 0; i < combo->count(); ++i) list.items.push_back(combo->itemText(i).toStdString());
    list.selected = combo->currentIndex();
    list.enabled = combo->isEnabled();
    return list;
}

}  // namespace

// Build must run first, because ShowForm needs the controls to exist. The form starts from the
// working description, the global target type and sound lists, and the .pr and .act names found in
// the program folder.
CDialogNewExec::CDialogNewExec(FrameDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("Новое упражнение"));
    Build();
    ShowForm(FillExerciseForm(g_workingDescription, ReadEditorSources(g_targetTypes, g_soundList)));
}

// Lays out two columns of numbered group boxes above a row of buttons, then wires the signals.
// Each widget is parented to the dialog or to one of its group boxes, so Qt deletes them together
// with the dialog.
void CDialogNewExec::Build() {
    auto* columns = new QHBoxLayout;

    auto* left = new QVBoxLayout;
    auto* shootersBox = new QGroupBox(QStringLiteral("1) Выберите стрелков и типы мишеней"), this);
    auto* shootersGrid = new QGridLayout(shootersBox);
    shootersGrid->addWidget(new QLabel(QStringLiteral("Тип мишени: "), shootersBox), 0, 1);
    // There is one grid row per target position: the checkbox in column 0 and its type combo in
    // column 1. These are rows 1 to 5, under the header label in row 0.
    for (int i = 0; i < kTargetPositions; ++i) {
        shooters_[i] = new QCheckBox(QStringLiteral("Стрелок %1").arg(i + 1), shootersBox);
        types_[i] = Combo(shootersBox, QStringLiteral("Тип мишени, стрелок %1").arg(i + 1));
        shootersGrid->addWidget(shooters_[i], i + 1, 0);
        shootersGrid->addWidget(types_[i], i + 1, 1);
        // The position is captured, so ShooterToggled can enable that row's combo and clear that
        // position's stored placement.
        connect(shooters_[i], &QCheckBox::toggled, this, [this, i](bool on) { ShooterToggled(i, on); });
    }
    left->addWidget(shootersBox);

    auto* shooting = new QGroupBox(QStringLiteral("2) Настройки стрельбы"), this);
    auto* grid = new QGridLayout(shooting);
    // shots_ and time_ each pair a preset list with an edit for its "указать количество" item. The
    // connections below enable each edit only while that item is selected.
    shots_ = Combo(shooting, QString());
    shotsEdit_ = DigitsEdit(shooting, QString(), QStringLiteral("Количество выстрелов"));
    grid->addWidget(CaptionLabel(QStringLiteral("Выберите количество выстрелов: "), shots_, shooting), 0, 0);
    grid->addWidget(shots_, 0, 1);
    grid->addWidget(shotsEdit_, 0, 2);
    time_ = Combo(shooting, QString());
    timeEdit_ = DigitsEdit(shooting, QString(), QStringLiteral("Время стрельбы, сек"));
    grid->addWidget(CaptionLabel(QStringLiteral("Выберите время стрельбы: "), time_, shooting), 1, 0);
    grid->addWidget(time_, 1, 1);
    grid->addWidget(timeEdit_, 1, 2);
    fireTransfer_ = new QCheckBox(QStringLiteral("Работа с переносом огня"), shooting);
    grid->addWidget(fireTransfer_, 2, 0, 1, 3);

    // The repeat checkbox, its pause edit and the "сек" caption share one horizontal row, spanning
    // all three grid columns.
    auto* repeatRow = new QHBoxLayout;
    repeat_ = new QCheckBox(QStringLiteral("Повторить серию через"), shooting);
    repeatPause_ = DigitsEdit(shooting, QString());
    repeatRow->addWidget(repeat_);
    repeatRow->addWidget(repeatPause_);
    repeatRow->addWidget(CaptionLabel(QStringLiteral("сек"), repeatPause_, shooting));
    repeatRow->addStretch();
    grid->addLayout(repeatRow, 3, 0, 1, 3);

    // The competition checkbox and the sighting shot count share one row, with the count edit
    // between its two caption parts.
    auto* competitionRow = new QHBoxLayout;
    competition_ = new QCheckBox(QStringLiteral("Режим соревнования"), shooting);
    sightingShots_ = DigitsEdit(shooting, QString());
    competitionRow->addWidget(competition_);
    competitionRow->addWidget(CaptionLabel(QStringLiteral("(пристрелочных выстрелов"), sightingShots_, shooting));
    competitionRow->addWidget(sightingShots_);
    competitionRow->addWidget(new QLabel(QStringLiteral("шт.)"), shooting));
    competitionRow->addStretch();
    grid->addLayout(competitionRow, 4, 0, 1, 3);
    sightingShots_->setAccessibleName(QStringLiteral("пристрелочных выстрелов"));

    bothShooters_ = new QCheckBox(QStringLiteral("Два стрелка по одной мишени (только для ЗЛР-4)"), shooting);
    grid->addWidget(bothShooters_, 5, 0, 1, 3);
    left->addWidget(shooting);
    left->addStretch();
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* visual = new QGroupBox(QStringLiteral("3) Настройки визуализации"), this);
    auto* visualColumn = new QVBoxLayout(visual);
    aimMark_ = new QCheckBox(QStringLiteral("Наличие точки прицеливания"), visual);
    triggerJerk_ = new QCheckBox(QStringLiteral("Наличие \"срыва курка\""), visual);
    aimTrace_ = new QCheckBox(QStringLiteral("Наличие траектории прицеливания"), visual);
    for (QCheckBox* box : {aimMark_, triggerJerk_, aimTrace_}) visualColumn->addWidget(box);
    right->addWidget(visual);

    auto* zeroingBox = new QGroupBox(QStringLiteral("4) Файл пристрелки"), this);
    auto* zeroingColumn = new QVBoxLayout(zeroingBox);
    zeroing_ = Combo(zeroingBox, QStringLiteral("Файл пристрелки"));
    zeroingColumn->addWidget(zeroing_);
    right->addWidget(zeroingBox);

    auto* activeBox = new QGroupBox(QStringLiteral("5) Активная мишень"), this);
    auto* activeGrid = new QGridLayout(activeBox);
    smartTarget_ = new QCheckBox(QStringLiteral("Включить режим активной мишени"), activeBox);
    programme_ = Combo(activeBox, QStringLiteral("Файл активных мишеней"));
    auto* addProgramme = new QPushButton(QStringLiteral("Добавить"), activeBox);
    activeGrid->addWidget(smartTarget_, 0, 0, 1, 2);
    activeGrid->addWidget(programme_, 1, 0);
    activeGrid->addWidget(addProgramme, 1, 1);
    right->addWidget(activeBox);

    auto* soundsBox = new QGroupBox(QStringLiteral("6) Звуки"), this);
    auto* soundsColumn = new QVBoxLayout(soundsBox);
    soundStart_ = Combo(soundsBox, QString());
    soundShot_ = Combo(soundsBox, QString());
    soundEnd_ = Combo(soundsBox, QString());
    // Each sound combo gets its caption directly above it, in the order start, shot, end.
    const std::pair<const char*, QComboBox*> sounds[] = {
        {"Начало стрельбы", soundStart_}, {"Выстрел", soundShot_}, {"Конец стрельбы", soundEnd_}};
    for (auto [caption, combo] : sounds) {
        soundsColumn->addWidget(CaptionLabel(QString::fromUtf8(caption), combo, soundsBox));
        soundsColumn->addWidget(combo);
    }
    right->addWidget(soundsBox);
    right->addStretch();
    columns->addLayout(right);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Сохранить и выйти"), this);
    auto* toFile = new QPushButton(QStringLiteral("Сохранить в файл..."), this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    // OK is the default button, so Enter anywhere in the dialog saves the values and closes it.
    ok->setDefault(true);
    buttons->addStretch();
    for (QPushButton* b : {ok, toFile, cancel}) buttons->addWidget(b);

    // The top-level layout puts the two columns above the button row.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Choosing kShotsOther enables the count edit, and any other item disables it. The time edit
    // works the same way with kTimeOther.
    connect(shots_, &QComboBox::currentIndexChanged, this,
            [this](int item) { shotsEdit_->setEnabled(item == kShotsOther); });
    connect(time_, &QComboBox::currentIndexChanged, this,
            [this](int item) { timeEdit_->setEnabled(item == kTimeOther); });
    // Toggling active-target mode enables or disables the programme list directly.
    connect(smartTarget_, &QCheckBox::toggled, programme_, &QWidget::setEnabled);
    connect(addProgramme, &QPushButton::clicked, this, &CDialogNewExec::AddProgramme);
    // OK writes the controls into the working description before closing. Cancel only rejects, so
    // the description keeps its values, except that any position whose checkbox was toggled has
    // already had WindowStored cleared.
    connect(ok, &QPushButton::clicked, this, [this] {
        TakeValues();
        accept();
    });
    connect(toFile, &QPushButton::clicked, this, &CDialogNewExec::SaveToFile);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Puts every field of the form on its control. The shooter and active-target checkboxes are set
// with signals blocked, so showing a form neither clears WindowStored nor changes programme_'s
// enabled state directly; SetChoices sets that state from f.programme.enabled instead. The two
// edits are enabled here because SetChoices suppressed currentIndexChanged.
void CDialogNewExec::ShowForm(const ExerciseForm& f) {
    for (int i = 0; i < kTargetPositions; ++i) {
        const QSignalBlocker quiet(shooters_[i]);
        shooters_[i]->setChecked(f.shooters[i].checked);
        shooters_[i]->setEnabled(f.shooters[i].enabled);
        SetChoices(types_[i], f.shooters[i].type);
    }
    SetChoices(shots_, f.shots);
    shotsEdit_->setText(QString::fromStdString(f.shotsText));
    shotsEdit_->setEnabled(f.shots.selected == kShotsOther);
    SetChoices(time_, f.time);
    timeEdit_->setText(QString::fromStdString(f.timeText));
    timeEdit_->setEnabled(f.time.selected == kTimeOther);
    fireTransfer_->setChecked(f.fireTransfer);
    repeat_->setChecked(f.repeat);
    repeatPause_->setText(QString::fromStdString(f.repeatPause));
    competition_->setChecked(f.competition);
    sightingShots_->setText(QString::fromStdString(f.sightingShots));
    bothShooters_->setChecked(f.bothShooters);
    aimMark_->setChecked(f.aimMark);
    triggerJerk_->setChecked(f.triggerJerk);
    aimTrace_->setChecked(f.aimTrace);
    SetChoices(zeroing_, f.zeroing);
    {
        const QSignalBlocker quiet(smartTarget_);
        smartTarget_->setChecked(f.smartTarget);
    }
    SetChoices(programme_, f.programme);
    SetChoices(soundStart_, f.soundStart);
    SetChoices(soundShot_, f.soundShot);
    SetChoices(soundEnd_, f.soundEnd);
}

// Reads every control back, including each shooter's enabled state and each combo's full item
// list, so the result has the same shape FillExerciseForm builds.
ExerciseForm CDialogNewExec::Form() const {
    ExerciseForm f;
    for (int i = 0; i < kTargetPositions; ++i) {
        f.shooters[i].checked = shooters_[i]->isChecked();
        f.shooters[i].enabled = shooters_[i]->isEnabled();
        f.shooters[i].type = Choices(types_[i]);
    }
    f.shots = Choices(shots_);
    f.shotsText = shotsEdit_->text().toStdString();
    f.time = Choices(time_);
    f.timeText = timeEdit_->text().toStdString();
    f.fireTransfer = fireTransfer_->isChecked();
    f.repeat = repeat_->isChecked();
    f.repeatPause = repeatPause_->text().toStdString();
    f.competition = competition_->isChecked();
    f.sightingShots = sightingShots_->text().toStdString();
    f.bothShooters = bothShooters_->isChecked();
    f.aimMark = aimMark_->isChecked();
    f.triggerJerk = triggerJerk_->isChecked();
    f.aimTrace = aimTrace_->isChecked();
    f.zeroing = Choices(zeroing_);
    f.smartTarget = smartTarget_->isChecked();
    f.programme = Choices(programme_);
    f.soundStart = Choices(soundStart_);
    f.soundShot = Choices(soundShot_);
    f.soundEnd = Choices(soundEnd_);
    return f;
}

// Through TakeExerciseForm, this also loads the chosen zeroing file.
void CDialogNewExec::TakeValues() { TakeExerciseForm(Form(), g_workingDescription); }

// A checked position with nothing selected gets the first type. Otherwise TakeExerciseForm would
// store -1 + 1 = 0, which marks the position as unused even though its shooter is checked.
void CDialogNewExec::ShooterToggled(int position, bool checked) {
    QComboBox* type = types_[size_t(position)];
    type->setEnabled(checked);
    if (checked && type->currentIndex() < 0 && type->count() > 0) type->setCurrentIndex(0);
    // A shooter switched on or off gets the computed layout again.
    g_workingDescription.WindowStored[position] = 0;
}

// Runs the active-targets list modally, then rebuilds programme_ from the .act files now in the
// program folder.
void CDialogNewExec::AddProgramme() {
    CDialogActiveTargetsList list(dialogs_, this);
    dialogs_.RunModal(list);
    // The programmes may have changed; keep the one chosen when it is still there.
    const std::string chosen =
        programme_->currentIndex() >= 0 ? programme_->currentText().toStdString() : g_workingDescription.SmartTargetFileName;
    // When nothing is selected, the name stored in the working description is looked for instead.
    // The list stays enabled only while active-target mode is checked.
    SetChoices(programme_, ProgrammeChoices(EditorProgrammes(), chosen, smartTarget_->isChecked()));
}

// The values are taken first, so the working description changes even when the file dialog is then
// cancelled.
void CDialogNewExec::SaveToFile() {
    TakeValues();
    const auto path =
        dialogs_.SaveExerciseFile(this, "Введите название упражнения", ProgramPath("Exercises"));
    // A cancelled dialog gives no path, and nothing is written.
    if (!path) return;
    // What a fresh exercise object with a copy of the description writes: it has no windows,
    // so no placement lines.
    std::string written;
    // Any non-zero result from WriteExerciseFile is reported to the user as a write failure.
    if (WriteExerciseFile(*path, g_workingDescription, ExerciseWindows{}, written) != 0) ShowCannotWrite();
}

}  // namespace qorw
