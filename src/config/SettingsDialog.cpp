/*
 * Shows the settings on a copy, copy_. Save gathers every control into that copy and assigns it to
 * the caller's record in one step, so "Выйти" leaves the record as it was. The port controls
 * follow the auto-find check box. CheckServer runs the server check on a detached thread and posts
 * the answer back to the GUI thread, where it is shown only if the dialog still exists.
 */
#include "config/SettingsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QApplication>
#include <QPointer>
#include <cstdlib>
#include <thread>

#include "archive/ArchiveCheck.h"

namespace qorw {

namespace {
// The validator is parented to the edit, so it goes with it. "[0-9]*" also accepts empty text,
// which ToInt reads as 0.
QLineEdit* DigitsEdit(QWidget* parent, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setMaximumWidth(90);
    return e;
}
// A plain text-to-integer conversion: empty or non-numeric text gives 0, no range check.
int32_t ToInt(const QLineEdit* e) { return int32_t(std::atoi(e->text().toLatin1().constData())); }
}  // namespace

// settings_ is held by reference, so the caller's record must outlive the dialog. Fields the
// dialog has no control for, such as TraceKeepBefore, pass through copy_ unchanged when it is
// saved.
CDialogSettings::CDialogSettings(ProgramSettings& settings, long totalShots, QWidget* parent)
    : QDialog(parent), settings_(settings), copy_(settings) {
    setWindowTitle(QStringLiteral("Настройки"));
    auto* layout = new QVBoxLayout(this);

    auto* general = new QGroupBox(QStringLiteral("Общие"), this);
    auto* g = new QVBoxLayout(general);
    autoLoad = new QCheckBox(QStringLiteral("Загружать последнее упражнение"), general);
    defaultPrinter = new QCheckBox(QStringLiteral("Печатать на принтер по умолчанию"), general);
    autoLoad->setChecked(copy_.AutoLoadExercise != 0);
    defaultPrinter->setChecked(copy_.FlagDefaultPrinter != 0);
    g->addWidget(autoLoad);
    g->addWidget(defaultPrinter);
    layout->addWidget(general);

    auto* aim = new QGroupBox(QStringLiteral("Указатель и стрельба"), this);
    auto* a = new QGridLayout(aim);
    // Only PostShootTime is shown through int32_t, the signed type that ToInt gives back on Save.
    postShootTime = DigitsEdit(aim, QString::number(int32_t(copy_.PostShootTime)));
    traceLength = DigitsEdit(aim, QString::number(copy_.TraceLenght));
    traceWidth = DigitsEdit(aim, QString::number(copy_.TraceLineWidth));
    roundGun = DigitsEdit(aim, QString::number(copy_.RoundGun));
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Интервал \"срыва курка\", мс", postShootTime},
        {"Длина траектории прицеливания, мс", traceLength},
        {"Толщина траектории прицеливания", traceWidth},
        {"Усреднение точки прицеливания", roundGun},
    };
    int row = 0;
    // Each edit is named by its own label (a buddy), not by the frame around it.
    for (auto [label, edit] : rows) {
        auto* caption = new QLabel(QString::fromUtf8(label), aim);
        caption->setBuddy(edit);
        a->addWidget(caption, row, 0);
        a->addWidget(edit, row++, 1);
    }
    layout->addWidget(aim);

    auto* redraw = new QHBoxLayout;
    redrawInterval = DigitsEdit(this, QString::number(copy_.RedrawInterval));
    redrawInterval->setAlignment(Qt::AlignCenter);
    auto* redrawLabel = new QLabel(QStringLiteral("Интервал обновления:"), this);
    redrawLabel->setBuddy(redrawInterval);
    redraw->addWidget(redrawLabel);
    redraw->addWidget(redrawInterval);
    redraw->addStretch();
    layout->addLayout(redraw);

    autoFindPort = new QCheckBox(QStringLiteral("Автоматический поиск тренажера"), this);
    autoFindPort->setChecked(copy_.FlagAutoFindPort != 0);
    layout->addWidget(autoFindPort);
    auto* portRow = new QHBoxLayout;
    portLabel = new QLabel(QStringLiteral("Номер последовательного порта: "), this);
    comLabel = new QLabel(QStringLiteral("COM"), this);
    // Shows SerialPort; UpdatePortEnabled greys it out while auto-find is on.
    port = DigitsEdit(this, QString::number(copy_.SerialPort));
    portLabel->setBuddy(port);
    portRow->addWidget(portLabel);
    portRow->addWidget(comLabel);
    portRow->addWidget(port);
    portRow->addStretch();
    layout->addLayout(portRow);

    auto* shots = new QHBoxLayout;
    shots->addWidget(new QLabel(QStringLiteral("Произведено выстрелов: "), this));
    // This label is not a member, so its object name is the only handle that lookups by name have
    // on it.
    auto* count = new QLabel(QString::number(totalShots), this);
    count->setObjectName(QStringLiteral("totalShots"));
    shots->addWidget(count);
    shots->addStretch();
    layout->addLayout(shots);

    // The archive of several consoles; empty keeps it in the file of this program folder.
    auto* serverRow = new QHBoxLayout;
    auto* serverLabel = new QLabel(QStringLiteral("Сервер архива:"), this);
    archiveServer = new QLineEdit(QString::fromStdString(copy_.ArchiveServer), this);
    archiveServer->setPlaceholderText(QStringLiteral("пусто: архив в файле Qorw.db"));
    archiveServer->setMinimumWidth(320);
    serverLabel->setBuddy(archiveServer);
    checkServer = new QPushButton(QStringLiteral("Проверить"), this);
    serverRow->addWidget(serverLabel);
    serverRow->addWidget(archiveServer, 1);
    serverRow->addWidget(checkServer);
    layout->addLayout(serverRow);
    serverState = new QLabel(this);
    serverState->setWordWrap(true);
    // Selectable so the user can copy the server's answer.
    serverState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(serverState);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    auto* quit = new QPushButton(QStringLiteral("Выйти"), this);
    save->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(quit);
    layout->addLayout(buttons);

    connect(autoFindPort, &QCheckBox::toggled, this, &CDialogSettings::UpdatePortEnabled);
    connect(save, &QPushButton::clicked, this, &CDialogSettings::Save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(checkServer, &QPushButton::clicked, this, &CDialogSettings::CheckServer);
    // toggled fires only on a change, not for the state set at construction, so the port controls
    // are set once here by hand.
    UpdatePortEnabled();
}

void CDialogSettings::UpdatePortEnabled() {
    const bool manual = !autoFindPort->isChecked();
    port->setEnabled(manual);
    portLabel->setEnabled(manual);
    comLabel->setEnabled(manual);
}

// Each edit becomes a number through ToInt and a cast: "250" gives 250 and empty text gives 0. The
// caller's record changes only at the assignment below, and accept() closes the dialog afterwards.
void CDialogSettings::Save() {
    copy_.AutoLoadExercise = autoLoad->isChecked() ? 1 : 0;
    copy_.FlagDefaultPrinter = defaultPrinter->isChecked() ? 1 : 0;
    copy_.PostShootTime = uint32_t(ToInt(postShootTime));
    copy_.TraceLenght = uint32_t(ToInt(traceLength));
    copy_.TraceLineWidth = uint32_t(ToInt(traceWidth));
    copy_.RoundGun = uint32_t(ToInt(roundGun));
    copy_.RedrawInterval = uint32_t(ToInt(redrawInterval));
    copy_.FlagAutoFindPort = autoFindPort->isChecked() ? 1 : 0;
    copy_.SerialPort = ToInt(port);
    // copy_ was taken at construction; reading the value again from settings_ keeps any change
    // made to it since then.
    copy_.LastExerciseName = settings_.LastExerciseName;  // not the dialog's to change
    // Trimmed, so an address typed with spaces around it is stored without them, and text of
    // spaces alone becomes empty, which keeps the archive in Qorw.db.
    copy_.ArchiveServer = archiveServer->text().trimmed().toStdString();
    settings_ = copy_;
    accept();
}

// Connecting may take the server's whole time-out: the dialog stays responsive meanwhile, and a
// dialog closed before the answer simply never hears it.
void CDialogSettings::CheckServer() {
    // The text is read here on the GUI thread and handed to the worker by value, so the worker
    // never touches a widget.
    const std::string address = archiveServer->text().trimmed().toStdString();
    // Disabled until the answer arrives, so one dialog runs at most one check at a time.
    checkServer->setEnabled(false);
    serverState->setText(QStringLiteral("Соединение..."));
    // The QPointer turns null once the dialog is destroyed; the posted functor checks it before
    // touching any member.
    QPointer<CDialogSettings> self(this);
    std::thread([self, address] {
        const std::string found = CheckArchiveServer(address);
        // With qApp as the context, the functor runs in the thread qApp belongs to, the GUI
        // thread, not in the worker.
        QMetaObject::invokeMethod(qApp, [self, found] {
            if (!self) return;
            self->serverState->setText(QString::fromStdString(found));
            self->checkServer->setEnabled(true);
            // Emitted only after serverState and the button are updated, so a listener sees the
            // final text.
            emit self->ServerChecked();
        });
    }).detach();
}

}  // namespace qorw
