#pragma once
// The console's main window: a workspace for the exercise windows, the six-pane status bar, the
// menus of the two states (no exercise loaded: menu 4000; exercise loaded: menu 132) with the
// Space/Escape accelerators, and the exercise commands.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "config/ExerciseDescription.h"
#include "engine/ExerciseHost.h"

class QLabel;
class QMenu;
class QMenuBar;

namespace qorw {

class CDialogExecList;
class CDialogPreShoot;
class CDialogArchive1;
class CExercise;
class DeviceReturnWatch;
class FrameDialogs;

class CMainFrame : public QMainWindow, public ExerciseHost {
    Q_OBJECT
public:
    static constexpr int kPanes = 6;
    // Command identifiers of the menu items.
    enum Command {
        kLoadExercise = 4002,
        kNewExercise = 4003,
        kZeroing = 4004,
        kArchive = 4005,
        kSaveExercise = 4007,
        kCloseExercise = 4008,
        kStartShooting = 4010,
        kStop = 4011,
        kExerciseList = 4014,
        kSettings = 4015,
        kActiveTargets = 4016,
        kPrintTarget = 4017,
        kReviewShots = 4018,
        kSaveToArchive = 4020,
        kTestCycle = 4021,
        kGroups = 4022,
        kEditExercise = 4023,
    };

    // dialogs: how the commands ask for files and settings; null gives the Qt dialogs.
    explicit CMainFrame(FrameDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // After the window is shown: loads the last exercise when the settings ask for it and fills
    // the link-state pane.
    void OpenAtStartup();

    void SetPaneText(int pane, const QString& text) override;
    QString PaneText(int pane) const;
    // Pane 4: per target "U", its link letter (O, S, D for states 1, 2, 3), its queued
    // samples and a blank.
    void ShowLinkStates(const std::array<int, 5>& states, const std::array<int, 5>& queued);
    static QString LinkStatesText(const std::array<int, 5>& states, const std::array<int, 5>& queued);

    // The commands.
    void LoadExercise();
    void SaveExercise();
    void StartShooting();
    void StopShooting();
    void OpenSettings();
    void CloseExercise();
    void RunTestCycle();
    // After a series, for the selected shooter's target (MainFrameResults.cpp).
    void ReviewShots();
    void PrintTarget();
    void SaveToArchive();
    void OpenGroups();
    // Command 4004: the zeroing dialog, one at a time; the menus stay greyed while it is open.
    void OpenZeroing();
    CDialogPreShoot* Zeroing() const;
    // "Архив": the archive browser, modeless; a second call brings the open one to the front.
    void OpenArchive();
    CDialogArchive1* ArchiveBrowser() const;

    // The exercise list and editor commands, and the active-target list.
    void ShowExerciseList();  // 4014: a fresh list in place of one that is open
    void NewExercise();       // 4003
    bool EditExercise();      // 4023; true when the editor was left with OK
    void ShowActiveTargets(); // 4016
    CDialogExecList* ExerciseList() const;
    FrameDialogs& Dialogs() { return *dialogs_; }
    // The exercise editor over the working description; true when left with OK.
    bool RunExerciseEditor(QWidget* owner);
    // For the exercise list: closes the current exercise and reads path into a new one, which
    // is prepared; a file that cannot be read leaves no exercise (no message) and gives false.
    bool OpenListedExercise(const std::string& path);
    // Closes the current exercise and prepares a new one holding a copy of d.
    void ReplaceExercise(const ExerciseDescription& d);
    // Writes the current exercise to path; "Не удается записать файл!" and false when not.
    bool WriteExercise(const std::string& path);

    CExercise* Exercise() const { return exercise_.get(); }
    // After a series that lost its line: says so and watches for the device to come back; then
    // detects the unit again, so the next series can start (MainFrameLink.cpp).
    void WaitForTrainer();
    bool WaitingForTrainer() const;
    // The item of a command on the menu that stands now, or null.
    QAction* CommandAction(int id) const;
    bool ExerciseMenuShown() const { return exerciseMenu_; }

    // ExerciseHost
    QWidget* Workspace() override { return workspace_; }
    QSize ClientSize() const override;
    int StatusBarHeight() const override;
    void ShowExerciseMenu(bool loaded) override;
    void SetRunning(bool running) override;
    void Pump() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenu4000();
    void BuildMenu132();
    void AddMoreMenu(QMenuBar* bar);
    void NameMenus();
    QAction* AddCommand(QWidget* menu, const QString& text, int id);
    QAction* AddPending(QWidget* menu, const QString& text, int id);
    void LayOutPanes();
    // While a series runs or the zeroing dialog is open the exercise list cannot be used; it
    // also steps out of sight (it stands over the targets) and comes back afterwards.
    void StepListAside(bool aside);
    // Closes the current exercise and loads `file` into a new exercise object, prepared.
    void LoadAndPrepare(const std::string& file);
    // The watch saw the device again (on the GUI thread).
    void TrainerDeviceBack();
    void WatchTrainerDevice(int firstLookMs);
    void ShowCurrentLinkStates();

    FrameDialogs* dialogs_;
    std::unique_ptr<FrameDialogs> ownDialogs_;
    QWidget* workspace_ = nullptr;
    std::array<QLabel*, kPanes> panes_{};
    std::map<int, QAction*> commands_;
    std::set<QAction*> keptDisabled_;  // dialogs still to come, and the test cycle
    bool exerciseMenu_ = false;
    bool running_ = false;
    std::unique_ptr<CExercise> exercise_;
    QPointer<CDialogExecList> execList_;
    bool listAside_ = false;  // hidden by StepListAside, to be shown again
    bool secondShooter_ = false;  // "Второй стрелок" of the record-and-print dialog, kept between openings
    QPointer<CDialogPreShoot> zeroing_;
    QPointer<CDialogArchive1> archive_;
    std::unique_ptr<DeviceReturnWatch> returnWatch_;
};

}  // namespace qorw
