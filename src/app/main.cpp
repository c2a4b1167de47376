// The instructor's console.
#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/Application.h"
#include "config/MainFrame.h"
#include "config/ProgramFolder.h"
#include "platform/MessageSink.h"
#include "ui/FontMapping.h"
#include "ui/KeyStateFilter.h"
#include "ui/QtMessageSink.h"

int main(int argc, char** argv) {
    qorw::SetProgramFolder(qorw::FindProgramFolder(argc, argv));

    QApplication app(argc, argv);
    qorw::RestoreNumericLocale();
    qorw::InstallFontSubstitutions();
    QApplication::setApplicationName(QStringLiteral("Qorw"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Пульт инструктора оптико-электронного тренажера"));
    cli.addHelpOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Сохранить снимок главного окна в ФАЙЛ и выйти."),
                                  QStringLiteral("ФАЙЛ"));
    cli.addOption(screenshot);
    cli.process(app);

    qorw::QtMessageSink messages;
    qorw::SetMessageSink(&messages);
    qorw::KeyStateFilter keyFilter;
    app.installEventFilter(&keyFilter);

    qorw::LoadStartupData();

    qorw::CMainFrame frame;
    // Without a window manager (a virtual display) "maximised" means nothing; size it by hand.
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();

    if (cli.isSet(screenshot)) {
        const QString file = cli.value(screenshot);
        QTimer::singleShot(300, &frame, [&frame, file] {
            const bool ok = frame.grab().save(file);
            std::fprintf(ok ? stdout : stderr, "%s: %s\n", ok ? "Снимок сохранен" : "Не удалось сохранить снимок",
                         file.toLocal8Bit().constData());
            frame.close();
            QApplication::exit(ok ? 0 : 1);
        });
    }
    const int rc = app.exec();
    qorw::SetMessageSink(nullptr);
    return rc;
}
