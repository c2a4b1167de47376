#pragma once
// "Настройки": the program-wide settings, edited on a copy and copied back on "Сохранить".
#include <QDialog>

#include "config/Settings.h"

class QCheckBox;
class QLineEdit;
class QLabel;
class QPushButton;

namespace qorw {

class CDialogSettings : public QDialog {
    Q_OBJECT
public:
    // Edits `settings` (the global record in the console) and shows `totalShots` read-only.
    CDialogSettings(ProgramSettings& settings, long totalShots, QWidget* parent = nullptr);

    // The controls, for the console's own tests.
    QCheckBox* autoLoad = nullptr;
    QCheckBox* defaultPrinter = nullptr;
    QLineEdit* postShootTime = nullptr;
    QLineEdit* traceLength = nullptr;
    QLineEdit* traceWidth = nullptr;
    QLineEdit* roundGun = nullptr;
    QLineEdit* redrawInterval = nullptr;
    QCheckBox* autoFindPort = nullptr;
    QLineEdit* port = nullptr;
    QLabel* portLabel = nullptr;
    QLabel* comLabel = nullptr;
    QLineEdit* archiveServer = nullptr;
    QPushButton* checkServer = nullptr;
    QLabel* serverState = nullptr;  // what "Проверить" found

signals:
    void ServerChecked();  // serverState holds the answer

private:
    void Save();
    void UpdatePortEnabled();
    void CheckServer();

    ProgramSettings& settings_;
    ProgramSettings copy_;
};

}  // namespace qorw
