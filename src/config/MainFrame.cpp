#include "config/MainFrame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "config/Settings.h"
#include "config/SettingsDialog.h"
#include "config/TotalShots.h"

namespace qorw {

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Qorw — пульт инструктора"));
    setMinimumSize(640, 480);
    for (int i = 0; i < kPanes; ++i) {
        panes_[i] = new QLabel(this);
        panes_[i]->setObjectName(QStringLiteral("pane%1").arg(i));
        panes_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(panes_[i], i == 0 ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(false);
    BuildMenu4000();
    LayOutPanes();
    ShowLinkStates({}, {});
}

void CMainFrame::BuildMenu4000() {
    QMenuBar* bar = menuBar();
    bar->clear();
    // Dialogs that are not built yet stay in their menus, greyed.
    auto pending = [](QMenu* menu, const QString& text) { menu->addAction(text)->setEnabled(false); };
    QMenu* exercises = bar->addMenu(QStringLiteral("Упражнения"));
    pending(exercises, QStringLiteral("Список..."));
    pending(exercises, QStringLiteral("Новое..."));
    pending(exercises, QStringLiteral("Загрузить..."));
    exercises->addSeparator();
    connect(exercises->addAction(QStringLiteral("Выход")), &QAction::triggered, this, &QWidget::close);
    bar->addAction(QStringLiteral("Пристрелка"))->setEnabled(false);
    bar->addAction(QStringLiteral("Архив"))->setEnabled(false);
    QMenu* more = bar->addMenu(QStringLiteral("Дополнительно"));
    pending(more, QStringLiteral("Активные мишени..."));
    pending(more, QStringLiteral("Группы стрелков..."));
    more->addSeparator();
    connect(more->addAction(QStringLiteral("Настройки...")), &QAction::triggered, this, &CMainFrame::OpenSettings);
    connect(bar->addAction(QStringLiteral("Выход")), &QAction::triggered, this, &QWidget::close);
    bar->addAction(QStringLiteral("."))->setEnabled(false);  // test cycle, disabled at creation
}

void CMainFrame::LayOutPanes() {
    // Pane 1 half the client width, 2 and 3 50 px, 4 150 px, 5 180 px; pane 0 the rest.
    const int w = width();
    panes_[1]->setFixedWidth(w / 2);
    panes_[2]->setFixedWidth(50);
    panes_[3]->setFixedWidth(50);
    panes_[4]->setFixedWidth(150);
    panes_[5]->setFixedWidth(180);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayOutPanes();
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
    if (pane >= 0 && pane < kPanes) panes_[pane]->setText(text);
}

QString CMainFrame::PaneText(int pane) const {
    return pane >= 0 && pane < kPanes ? panes_[pane]->text() : QString();
}

QString CMainFrame::LinkStatesText(const std::array<int, 5>& states, const std::array<int, 5>& queued) {
    QString text;
    for (int i = 0; i < 5; ++i) {
        const int s = states[i];
        const QString letter = s == 1 ? "O" : s == 2 ? "S" : s == 3 ? "D" : "";
        text += QStringLiteral("U%1%2 ").arg(letter).arg(queued[i]);
    }
    return text;
}

void CMainFrame::ShowLinkStates(const std::array<int, 5>& states, const std::array<int, 5>& queued) {
    SetPaneText(4, LinkStatesText(states, queued));
}

void CMainFrame::OpenSettings() {
    CDialogSettings dialog(g_settings, g_totalShots.load(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    WriteSettings();
    emit settingsSaved();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    emit closing();
    WriteSettings();
    event->accept();
}

}  // namespace qorw
