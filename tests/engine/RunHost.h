#pragma once
// A stand-in for the main window: a workspace widget of a fixed size that records what the
// exercise asks of its status bar, menus and run state.
#include <QCoreApplication>
#include <QWidget>
#include <map>
#include <vector>

#include "engine/ExerciseHost.h"

namespace qorw::test {

class RunHost : public ExerciseHost {
public:
    static constexpr int kStatusBarHeight = 24;
    explicit RunHost(int width = 1000, int height = 700) {
        workspace.resize(width, height - kStatusBarHeight);
        workspace.show();
    }
    QWidget* Workspace() override { return &workspace; }
    QSize ClientSize() const override { return {workspace.width(), workspace.height() + kStatusBarHeight}; }
    int StatusBarHeight() const override { return kStatusBarHeight; }
    void SetPaneText(int pane, const QString& text) override { panes[pane].push_back(text); }
    void ShowExerciseMenu(bool loaded) override { exerciseMenu = loaded; }
    void SetRunning(bool on) override { running.push_back(on); }
    void Pump() override { QCoreApplication::processEvents(); }

    QString Pane(int pane) const {
        const auto it = panes.find(pane);
        return it == panes.end() || it->second.empty() ? QString() : it->second.back();
    }

    QWidget workspace;
    std::map<int, std::vector<QString>> panes;
    bool exerciseMenu = false;
    std::vector<bool> running;
};

}  // namespace qorw::test
