#pragma once
// The console's main window: six-pane status bar and the menus of the two states
// (no exercise loaded: menu 4000; exercise loaded: menu 132).
#include <QMainWindow>
#include <array>

class QLabel;
class QMenu;

namespace qorw {

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kPanes = 6;
    explicit CMainFrame(QWidget* parent = nullptr);

    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    // Pane 4: per target "U", its link letter (O, S, D for states 1, 2, 3), its queued
    // samples and a blank.
    void ShowLinkStates(const std::array<int, 5>& states, const std::array<int, 5>& queued);
    static QString LinkStatesText(const std::array<int, 5>& states, const std::array<int, 5>& queued);

    // "Настройки...": the dialog, and on "Сохранить" the settings file.
    void OpenSettings();

signals:
    void closing();
    // After the settings were saved: the link reconnects and the exercise reloads.
    void settingsSaved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenu4000();
    void LayOutPanes();

    std::array<QLabel*, kPanes> panes_{};
};

}  // namespace qorw
