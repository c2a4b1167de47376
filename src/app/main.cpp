// The instructor's console.
#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "QorwVersion.h"
#include "app/Application.h"
#include "app/Autopilot.h"
#include "config/InitDialog.h"
#include "config/MainFrame.h"
#include "config/ProgramFolder.h"
#include "link/LinkSetup.h"
#include "platform/MessageSink.h"
#include "ui/ConsoleFonts.h"
#include "ui/KeyStateFilter.h"
#include "ui/QtMessageSink.h"
#include "ui/QtTranslations.h"

int main(int argc, char** argv) {
    // The program folder is set from the raw arguments before QApplication is constructed.
    qorw::SetProgramFolder(qorw::FindProgramFolder(argc, argv));

    QApplication app(argc, argv);
    qorw::RestoreNumericLocale();
    qorw::UseConsoleFonts();
    qorw::InstallQtRussianTexts();
    QApplication::setApplicationName(QStringLiteral("Qorw"));
    QApplication::setApplicationVersion(QStringLiteral(QORW_VERSION));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Пульт инструктора оптико-электронного тренажера"));
    cli.addHelpOption();
    cli.addVersionOption();
    QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Папка программы (вместо папки пользователя)."),
                            QStringLiteral("ПАПКА"));
    cli.addOption(home);
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Сохранить снимок главного окна в ФАЙЛ и выйти."),
                                  QStringLiteral("ФАЙЛ"));
    QCommandLineOption autopilot(QStringLiteral("autopilot"),
                                 QStringLiteral("Проверка без оператора: одна серия упражнения, результаты в "
                                                "архив, снимок окна в autopilot.png, выход."));
    cli.addOption(screenshot);
    cli.addOption(autopilot);
    // For --help or --version, process() prints the answer and ends the program here, before any
    // data is loaded or any window is shown.
    cli.process(app);
    const bool unattended = cli.isSet(autopilot);

    // Nobody could answer a message box in the unattended modes, nor on a screen nobody sees:
    // there the messages go to stderr and the run goes on.
    const QString platform = QGuiApplication::platformName();
    const bool nobodyWatches = unattended || cli.isSet(screenshot) || platform == QLatin1String("offscreen") ||
                               platform == QLatin1String("minimal");
    qorw::QtMessageSink messages;
    // The QtMessageSink is installed only when someone watches the screen.
    if (!nobodyWatches) qorw::SetMessageSink(&messages);
    qorw::KeyStateFilter keyFilter;
    // An application-wide filter sees the key events of every window, including dialogs opened
    // later.
    app.installEventFilter(&keyFilter);

    // QPointer turns null if the dialog object is destroyed, which is why each use below checks it
    // first.
    QPointer<qorw::CDialogInit> wait = new qorw::CDialogInit;
    wait->show();
    wait->SetText(QStringLiteral("Идет настройка системы..."));
    qorw::LoadStartupData();
    qorw::ConnectAtStartup([&wait](const std::string& text) {
        if (wait) wait->SetText(QString::fromStdString(text));
    });

    qorw::CMainFrame frame;
    // Without a window manager (a virtual display) "maximised" means nothing; size it by hand.
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();
    frame.OpenAtStartup();

    int rc = 0;
    if (unattended) {
        // The unattended run never enters app.exec(): RunAutopilot runs the series directly, and
        // its return value becomes the exit status.
        if (wait) wait->close();
        rc = qorw::RunAutopilot(frame, stdout);
        frame.close();
    } else {
        if (cli.isSet(screenshot)) {
            const QString file = cli.value(screenshot);
            // The 300 ms delay lets the event loop lay out and paint the maximised frame before
            // grab() takes the picture. Capturing frame by reference works because it outlives
            // app.exec(). A failed save makes the program exit with status 1.
            QTimer::singleShot(300, &frame, [&frame, file] {
                const bool ok = frame.grab().save(file);
                std::fprintf(ok ? stdout : stderr, "%s: %s\n", ok ? "Снимок сохранен" : "Не удалось сохранить снимок",
                             file.toLocal8Bit().constData());
                frame.close();
                QApplication::exit(ok ? 0 : 1);
            });
        }
        rc = app.exec();
    }
    // The sink is cleared before messages leaves scope, so no message can reach a destroyed sink
    // after main returns.
    qorw::SetMessageSink(nullptr);
    return rc;
}
