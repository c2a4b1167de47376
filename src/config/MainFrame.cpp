#include "config/MainFrame.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "active/ActiveTargetsListDialog.h"
#include "archive/ArchiveDialog.h"
#include "config/ExerciseEditorDialog.h"
#include "config/ExerciseFile.h"
#include "config/ExerciseListDialog.h"
#include "config/FileErrors.h"
#include "config/FrameDialogs.h"
#include "config/ProgramFolder.h"
#include "config/Settings.h"
#include "engine/Exercise.h"
#include "link/LinkReturn.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "platform/KeyState.h"
#include "platform/MessageSink.h"
#include "zeroing/DialogPreShoot.h"
#include "zeroing/Zeroing.h"

namespace qorw {

CMainFrame::CMainFrame(FrameDialogs* dialogs, QWidget* parent) : QMainWindow(parent), dialogs_(dialogs) {
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<QtFrameDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setMinimumSize(640, 480);
    workspace_ = new QWidget(this);
    workspace_->setObjectName(QStringLiteral("workspace"));
    workspace_->setAutoFillBackground(true);
    QPalette palette = workspace_->palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 128));
    workspace_->setPalette(palette);
    setCentralWidget(workspace_);
    // Assistive technology reads a pane by what it is for; what it shows is its description.
    static const char* const kPaneNames[kPanes] = {"Состояние", "Файл упражнения",  "Выстрелы",
                                                   "Резерв",    "Связь с мишенями", "Точки траекторий"};
    menuBar()->setAccessibleName(QStringLiteral("Главное меню"));
    for (int i = 0; i < kPanes; ++i) {
        panes_[i] = new QLabel(this);
        panes_[i]->setObjectName(QStringLiteral("pane%1").arg(i));
        panes_[i]->setAccessibleName(QString::fromUtf8(kPaneNames[i]));
        panes_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Panes keep their widths whatever their text: a long text is cut at the pane's edge
        // instead of pushing the pane over its neighbour. Pane 0 takes what the others leave; the
        // others are fixed (a box layout gives an "ignored" pane no room, fixed width or not).
        panes_[i]->setSizePolicy(i == 0 ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Preferred);
        statusBar()->addWidget(panes_[i], i == 0 ? 1 : 0);
    }
    statusBar()->setAccessibleName(QStringLiteral("Строка состояния"));
    statusBar()->setSizeGripEnabled(false);
    BuildMenu4000();
    LayOutPanes();
    ShowLinkStates({}, {});
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::AddCommand(QWidget* menu, const QString& text, int id) {
    auto* action = new QAction(text, menu);
    menu->addAction(action);
    if (id) commands_[id] = action;
    return action;
}

QAction* CMainFrame::AddPending(QWidget* menu, const QString& text, int id) {
    // Dialogs that are not built yet stay in their menus, greyed.
    QAction* action = AddCommand(menu, text, id);
    action->setEnabled(false);
    keptDisabled_.insert(action);
    return action;
}

// "Дополнительно", the same in both menus.
void CMainFrame::AddMoreMenu(QMenuBar* bar) {
    QMenu* more = bar->addMenu(QStringLiteral("Дополнительно"));
    connect(AddCommand(more, QStringLiteral("Активные мишени..."), kActiveTargets), &QAction::triggered, this,
            &CMainFrame::ShowActiveTargets);
    connect(AddCommand(more, QStringLiteral("Группы стрелков..."), kGroups), &QAction::triggered, this,
            &CMainFrame::OpenGroups);
    more->addSeparator();
    connect(AddCommand(more, QStringLiteral("Настройки..."), kSettings), &QAction::triggered, this,
            &CMainFrame::OpenSettings);
}

void CMainFrame::BuildMenu4000() {
    QMenuBar* bar = menuBar();
    bar->clear();
    commands_.clear();
    keptDisabled_.clear();
    QMenu* exercises = bar->addMenu(QStringLiteral("Упражнения"));
    connect(AddCommand(exercises, QStringLiteral("Список..."), kExerciseList), &QAction::triggered, this,
            &CMainFrame::ShowExerciseList);
    connect(AddCommand(exercises, QStringLiteral("Новое..."), kNewExercise), &QAction::triggered, this,
            &CMainFrame::NewExercise);
    connect(AddCommand(exercises, QStringLiteral("Загрузить..."), kLoadExercise), &QAction::triggered, this,
            &CMainFrame::LoadExercise);
    exercises->addSeparator();
    connect(AddCommand(exercises, QStringLiteral("Выход"), 0), &QAction::triggered, this, &QWidget::close);
    connect(AddCommand(bar, QStringLiteral("Пристрелка"), kZeroing), &QAction::triggered, this, &CMainFrame::OpenZeroing);
    connect(AddCommand(bar, QStringLiteral("Архив"), kArchive), &QAction::triggered, this, &CMainFrame::OpenArchive);
    AddMoreMenu(bar);
    connect(AddCommand(bar, QStringLiteral("Выход"), 0), &QAction::triggered, this, &QWidget::close);
    connect(AddPending(bar, QStringLiteral("."), kTestCycle), &QAction::triggered, this, &CMainFrame::RunTestCycle);
    NameMenus();
    exerciseMenu_ = false;
}

void CMainFrame::BuildMenu132() {
    QMenuBar* bar = menuBar();
    bar->clear();
    commands_.clear();
    keptDisabled_.clear();
    QMenu* exercise = bar->addMenu(QStringLiteral("Упражнение"));
    connect(AddCommand(exercise, QStringLiteral("Новое..."), kNewExercise), &QAction::triggered, this,
            &CMainFrame::NewExercise);
    connect(AddCommand(exercise, QStringLiteral("Список..."), kExerciseList), &QAction::triggered, this,
            &CMainFrame::ShowExerciseList);
    connect(AddCommand(exercise, QStringLiteral("Изменить..."), kEditExercise), &QAction::triggered, this,
            [this] { EditExercise(); });
    connect(AddCommand(exercise, QStringLiteral("Загрузить..."), kLoadExercise), &QAction::triggered, this,
            &CMainFrame::LoadExercise);
    connect(AddCommand(exercise, QStringLiteral("Сохранить..."), kSaveExercise), &QAction::triggered, this,
            &CMainFrame::SaveExercise);
    bar->addSeparator();
    AddCommand(bar, QStringLiteral("|"), 0);
    QAction* start = AddCommand(bar, QStringLiteral("Начало стрельбы"), kStartShooting);
    start->setShortcut(Qt::Key_Space);
    connect(start, &QAction::triggered, this, &CMainFrame::StartShooting);
    QAction* stop = AddCommand(bar, QStringLiteral("Стоп"), kStop);
    stop->setShortcut(Qt::Key_Escape);
    stop->setEnabled(false);  // only a running series has something to stop
    connect(stop, &QAction::triggered, this, &CMainFrame::StopShooting);
    AddCommand(bar, QStringLiteral("|"), 0);
    bar->addSeparator();
    QMenu* results = bar->addMenu(QStringLiteral("Результаты стрельбы"));
    connect(AddCommand(results, QStringLiteral("Просмотреть выстрелы"), kReviewShots), &QAction::triggered, this,
            &CMainFrame::ReviewShots);
    connect(AddCommand(results, QStringLiteral("Печать мишени"), kPrintTarget), &QAction::triggered, this,
            &CMainFrame::PrintTarget);
    connect(AddCommand(results, QStringLiteral("Сохранить в архив"), kSaveToArchive), &QAction::triggered, this,
            &CMainFrame::SaveToArchive);
    connect(AddCommand(bar, QStringLiteral("Пристрелка"), kZeroing), &QAction::triggered, this, &CMainFrame::OpenZeroing);
    AddMoreMenu(bar);
    connect(AddCommand(bar, QStringLiteral("Выход"), kCloseExercise), &QAction::triggered, this,
            &CMainFrame::CloseExercise);
    NameMenus();
    exerciseMenu_ = true;
}

void CMainFrame::NameMenus() {
    // A popup menu has no name of its own; a screen reader announces it by its title.
    for (QAction* action : menuBar()->actions())
        if (QMenu* menu = action->menu()) menu->setAccessibleName(menu->title());
}

QAction* CMainFrame::CommandAction(int id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second;
}

void CMainFrame::ShowExerciseMenu(bool loaded) {
    if (loaded == exerciseMenu_) return;
    if (loaded) BuildMenu132();
    else BuildMenu4000();
}

void CMainFrame::SetRunning(bool running) {
    running_ = running;
    for (QAction* action : menuBar()->actions()) {
        if (action->isSeparator() || keptDisabled_.count(action)) continue;
        action->setEnabled(!running);
    }
    if (QAction* stop = CommandAction(kStop)) stop->setEnabled(running);
    // The exercise list would close the exercise under the run.
    StepListAside(running);
    menuBar()->update();
}

void CMainFrame::Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

QSize CMainFrame::ClientSize() const {
    return QSize(workspace_->width(), workspace_->height() + statusBar()->height());
}

int CMainFrame::StatusBarHeight() const { return statusBar()->height(); }

void CMainFrame::LayOutPanes() {
    // Pane 1 half the client width, 2 and 3 50 px, 4 150 px, 5 180 px; pane 0 the rest. Panes 4
    // and 5 grow where this font needs more for their widest texts, which would be cut otherwise.
    const auto widthFor = [](QLabel* pane, const QString& widest) {
        const QFontMetrics fm = pane->fontMetrics();
        return fm.horizontalAdvance(widest) + 2 * pane->frameWidth() + fm.horizontalAdvance(QLatin1Char('x'));
    };
    const int w = width();
    panes_[2]->setFixedWidth(50);
    panes_[3]->setFixedWidth(50);
    panes_[4]->setFixedWidth(std::max(150, widthFor(panes_[4], LinkStatesText({3, 3, 3, 3, 3}, {19, 19, 19, 19, 19}))));
    panes_[5]->setFixedWidth(std::max(
        {180, widthFor(panes_[5], QString::asprintf("%6i %6i %6i %6i %6i", -1, -1, -1, -1, -1)),
         widthFor(panes_[5], QStringLiteral("4002 4002 4002 4002 4002 "))}));
    // Pane 1 (a path, read from its start) leaves pane 0 room for its longest message.
    int others = 0;
    for (int i = 2; i < kPanes; ++i) others += panes_[i]->width() + 6;
    const int pane0 = widthFor(panes_[0], QStringLiteral("Результат записан в архив")) + 6;
    panes_[1]->setFixedWidth(std::max(0, std::min(w / 2, w - others - pane0 - 6)));
    // At a fixed height too, a pane whose text changes repaints itself alone: the status bar is
    // not laid out again for it (a run changes panes 4 and 5 many times a second).
    for (QLabel* pane : panes_) pane->setFixedHeight(pane->sizeHint().height());
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayOutPanes();
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
    if (pane < 0 || pane >= kPanes) return;
    panes_[pane]->setText(text);
    panes_[pane]->setAccessibleDescription(text);
}

QString CMainFrame::PaneText(int pane) const {
    return pane >= 0 && pane < kPanes ? panes_[pane]->text() : QString();
}

QString CMainFrame::LinkStatesText(const std::array<int, 5>& states, const std::array<int, 5>& queued) {
    return LinkStatesPaneText(states, queued);
}

void CMainFrame::ShowLinkStates(const std::array<int, 5>& states, const std::array<int, 5>& queued) {
    SetPaneText(4, LinkStatesText(states, queued));
}

void CMainFrame::OpenAtStartup() {
    if (g_settings.AutoLoadExercise) LoadAndPrepare(g_settings.LastExerciseName);
    else ShowExerciseList();
    ShowCurrentLinkStates();
}

void CMainFrame::ShowCurrentLinkStates() {
    std::array<int, 5> states{}, queued{};
    for (int i = 0; i < 5; ++i) {
        states[i] = g_linkState[i];
        queued[i] = QueuedSamples(i);
    }
    ShowLinkStates(states, queued);
}

void CMainFrame::LoadAndPrepare(const std::string& file) {
    CloseExercise();
    exercise_ = std::make_unique<CExercise>(*this);
    // A file that cannot be read leaves the description empty: no target in use, no windows.
    exercise_->Read(file);
    exercise_->Prepare();
}

void CMainFrame::LoadExercise() {
    const auto file = dialogs_->OpenExerciseFile(this, ProgramPath("Exercises"));
    if (file) LoadAndPrepare(*file);
}

void CMainFrame::SaveExercise() {
    if (!exercise_) return;
    const std::string initial =
        exercise_->Path().empty() ? std::string("Введите название упражнения") : exercise_->Path();
    const auto file = dialogs_->SaveExerciseFile(this, initial, ProgramPath("Exercises"));
    if (!file) return;
    for (int32_t& stored : exercise_->description.WindowStored) stored = 1;
    WriteExercise(*file);
}

void CMainFrame::StartShooting() {
    if (exercise_ && !running_) exercise_->Start();
    if (g_linkLost) WaitForTrainer();
}

void CMainFrame::StopShooting() {
    // Escape itself is already in the key table when its accelerator brought us here; the menu
    // item gives the press that the key would have given. Either way: one stop request.
    if (!keys::IsDown(Key::Escape)) CExercise::RequestStop();
}

void CMainFrame::OpenSettings() {
    if (!dialogs_->EditSettings(this)) return;
    WriteSettings();
    g_messagesAllowed = true;
    DetectTargets();
    LoadAndPrepare(g_settings.LastExerciseName);
}

void CMainFrame::CloseExercise() {
    if (!exercise_) return;
    exercise_->Close();
    exercise_.reset();
    // No exercise is loaded now: the panes that told which one and that it was loaded go blank.
    SetPaneText(0, QString());
    SetPaneText(1, QString());
}

void CMainFrame::RunTestCycle() {
    SetPaneText(0, QStringLiteral("Запущен тестовый цикл"));
    // Relative to the current directory, unlike every other file of the console.
    const std::string file = "Exercises/Пять стрелков.exc";
    for (int round = 0; round < 15000; ++round) {
        LoadAndPrepare(file);
        exercise_->Save(file);
        Pump();
        if (keys::IsDown(Key::Escape)) break;
    }
    SetPaneText(0, QStringLiteral("Тестовый цикл закончен"));
}

void CMainFrame::OpenZeroing() {
    if (zeroing_ || running_) return;
    zeroing_ = new CDialogPreShoot(workspace_, dialogs_, this);
    zeroing_->setAttribute(Qt::WA_DeleteOnClose);
    const ExerciseDescription& shown = exercise_ ? exercise_->description : g_workingDescription;
    zeroing_->SetShotSound(shown.SoundShoot);
    // A name that would reach outside the program folder gives no file at all.
    if (exercise_ && !ZeroingFilePath(exercise_->description.CalibrationFile).empty())
        zeroing_->SetFileName(exercise_->description.CalibrationFile + ".pr");
    for (QAction* action : menuBar()->actions()) action->setEnabled(false);
    // Choosing in the list would close the exercise and the link that a series polls.
    StepListAside(true);
    connect(zeroing_, &CDialogPreShoot::Closed, this, [this] { SetRunning(false); });
    zeroing_->adjustSize();
    zeroing_->move(workspace_->mapToGlobal(QPoint(0, 0)));
    zeroing_->show();
}

CDialogPreShoot* CMainFrame::Zeroing() const { return zeroing_; }

void CMainFrame::OpenArchive() {
    if (!archive_) {
        archive_ = new CDialogArchive1(this, [this](QPrinter& printer) { return dialogs_->ChoosePrinter(archive_, printer); });
        archive_->setAttribute(Qt::WA_DeleteOnClose);
    }
    archive_->show();
    archive_->raise();
    archive_->activateWindow();
}

CDialogArchive1* CMainFrame::ArchiveBrowser() const { return archive_; }

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (running_) {  // no close box while a series is shot
        event->ignore();
        return;
    }
    // Nor while a zeroing series is; an idle zeroing dialog closes as its own close box does.
    if (zeroing_ && !zeroing_->close()) {
        event->ignore();
        return;
    }
    CloseExercise();
    WriteSettings();
    delete execList_;
    event->accept();
}

CDialogExecList* CMainFrame::ExerciseList() const { return execList_; }

void CMainFrame::StepListAside(bool aside) {
    if (!execList_) {
        listAside_ = false;
        return;
    }
    execList_->setEnabled(!aside);
    if (aside && execList_->isVisible()) {
        execList_->hide();
        listAside_ = true;
    } else if (!aside && listAside_) {
        execList_->show();
        listAside_ = false;
    }
}

void CMainFrame::ShowExerciseList() {
    delete execList_;
    listAside_ = false;
    execList_ = new CDialogExecList(*this);
    execList_->show();
}

void CMainFrame::NewExercise() {
    if (!RunExerciseEditor(this)) return;
    WriteSettings();
    for (int32_t& stored : g_workingDescription.WindowStored) stored = 0;
    ReplaceExercise(g_workingDescription);
    // Cancel here leaves the new exercise loaded but not saved.
    const std::string initial =
        exercise_->Path().empty() ? std::string("Введите название упражнения") : exercise_->Path();
    if (const auto file = dialogs_->SaveExerciseFile(this, initial, ProgramPath("Exercises"))) WriteExercise(*file);
}

bool CMainFrame::EditExercise() {
    if (!exercise_ || running_) return false;
    g_workingDescription = exercise_->description;
    const std::string path = exercise_->Path();
    if (!RunExerciseEditor(this)) return false;
    ReplaceExercise(g_workingDescription);
    // An exercise never saved has no file to go back to: ask for one rather than lose the change.
    std::optional<std::string> file = path;
    if (path.empty()) file = dialogs_->SaveExerciseFile(this, "Введите название упражнения", ProgramPath("Exercises"));
    if (file) WriteExercise(*file);
    return true;
}

void CMainFrame::ShowActiveTargets() {
    CDialogActiveTargetsList list(*dialogs_, this);
    dialogs_->RunModal(list);
}

bool CMainFrame::RunExerciseEditor(QWidget* owner) {
    CDialogNewExec editor(*dialogs_, owner);
    return dialogs_->RunModal(editor) == QDialog::Accepted;
}

bool CMainFrame::OpenListedExercise(const std::string& path) {
    if (running_) return false;
    CloseExercise();
    exercise_ = std::make_unique<CExercise>(*this);
    if (exercise_->Read(path) != 0) {
        CloseExercise();
        return false;
    }
    exercise_->Prepare();
    return true;
}

void CMainFrame::ReplaceExercise(const ExerciseDescription& d) {
    if (running_) return;
    CloseExercise();
    exercise_ = std::make_unique<CExercise>(*this);
    exercise_->description = d;
    exercise_->Prepare();
}

bool CMainFrame::WriteExercise(const std::string& path) {
    if (exercise_ && exercise_->Save(path) == 0) {
        // The exercise is known by this file from now on; pane 1 says which file is loaded.
        SetPaneText(1, QString::fromStdString(exercise_->Path()));
        return true;
    }
    ShowCannotWrite();
    return false;
}

}  // namespace qorw
