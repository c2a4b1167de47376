#pragma once
// What the exercise object asks of the main window it lives in: a workspace to put its
// windows in, the status panes, the two menus and the run state. The console's main frame
// implements it; tests use a plain widget.
#include <QSize>
#include <QString>

class QWidget;

namespace qorw {

class ExerciseHost {
public:
    virtual ~ExerciseHost() = default;
    // The parent of the target and statistics windows. Its coordinates are those of the main
    // window's client area (below the menu bar).
    virtual QWidget* Workspace() = 0;
    // The client area below the menu bar, the status bar included.
    virtual QSize ClientSize() const = 0;
    virtual int StatusBarHeight() const = 0;
    virtual void SetPaneText(int pane, const QString& text) = 0;
    // true: the exercise menu with the Space/Escape accelerators; false: the start menu.
    virtual void ShowExerciseMenu(bool loaded) = 0;
    // true: every top-level menu item greyed but "Стоп", no close box; false: back to normal.
    virtual void SetRunning(bool running) = 0;
    // Dispatches the window messages that are waiting (the run's loops keep the window alive).
    virtual void Pump() = 0;
};

}  // namespace qorw
