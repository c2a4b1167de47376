#pragma once
// "Пристрелка": the modeless zeroing dialog. The instructor picks a target, its face and a
// direction; the shooter fires a series at the centre or an edge, Space accepts it and Escape
// cancels it, and the mean reading becomes the centre offset or the edge scale of that target.
// The series runs on the GUI thread, polling the reader's queue and pumping events, with a
// target window and a statistics window of its own in the workspace. The state between series
// and every computation are ZeroingSession's; the link side is ZeroingSeries.
#include <QDialog>
#include <QPointer>
#include <array>

#include "engine/ShooterResult.h"
#include "zeroing/ZeroingSession.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qorw {

class CExerciseStatisticWindow;
class CTargetWnd;
class ZeroingDialogs;

class CDialogPreShoot : public QDialog {
    Q_OBJECT
public:
    // workspace: where the series windows go (the main frame's); dialogs: the save dialog and
    // the coefficient editor (null: the Qt ones).
    CDialogPreShoot(QWidget* workspace, ZeroingDialogs* dialogs, QWidget* parent = nullptr);
    ~CDialogPreShoot() override;

    // The current zeroing file ("Qorw.pr"); the file line follows it.
    void SetFileName(const std::string& name);
    // The shot sound's file name in "Sounds" (the exercise's SoundShoot).
    void SetShotSound(const std::string& name) { shotSound_ = name; }

    // Runs one series (what the five direction buttons do); returns when Space or Escape ended it.
    void RunSeries(ZeroDirection direction);
    bool SeriesRunning() const { return inSeries_; }
    // Shots of the series running (or of the last one).
    int SeriesShots() const { return seriesShots_; }

    const ZeroingSession& Session() const { return session_; }
    int SelectedTarget() const { return target_; }
    // The type the list's selection stands for.
    int SelectedType() const;
    QString StatusText() const;
    CTargetWnd* SeriesTarget() const;
    CExerciseStatisticWindow* SeriesStatistics() const;

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The window's close box: as "Выход без сохранения".
    void reject() override;

private:
    void BuildForm();
    void SelectTarget(int target);
    void SelectChannel(int channel);
    void RefreshStatus();
    void ShowStatus(const std::string& text, const QFont& font);
    void SetControlsEnabled(bool enabled);
    void EnableSaving();
    void EditCoefficients();
    void ResetTarget();
    void SaveToFile();
    void SaveAndClose();
    void CloseWithoutSaving();

    // The series' pieces (DialogPreShootSeries.cpp).
    void OpenSeriesWindows(int type, ZeroDirection direction);
    void CloseSeriesWindows();
    void ShowFigures(int level);
    // Pumps events until the key is up, at most 10000 polls; false when the dialog went away.
    bool WaitKeyUp(int key);
    bool Pump();

    QWidget* workspace_;
    ZeroingDialogs* dialogs_;
    std::unique_ptr<ZeroingDialogs> ownDialogs_;
    ZeroingSession session_;
    std::string shotSound_;
    int target_ = 0;
    bool inSeries_ = false;
    bool closing_ = false;
    bool savingReady_ = false;  // after the first series, a reset or the editor's OK
    int seriesShots_ = 0;
    ShooterResult figures_;
    QPointer<CTargetWnd> targetWnd_;
    QPointer<CExerciseStatisticWindow> statisticWnd_;

    std::array<QRadioButton*, kZeroingTargets> targets_{};
    QListWidget* types_ = nullptr;
    std::array<QPushButton*, 5> directions_{};
    QButtonGroup* channelGroup_ = nullptr;
    std::array<QRadioButton*, 2> channels_{};
    QCheckBox* showCoefficients_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* saveToFile_ = nullptr;
    QPushButton* saveAndClose_ = nullptr;
    QPushButton* closeWithoutSaving_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* fileLine_ = nullptr;
};

}  // namespace qorw
