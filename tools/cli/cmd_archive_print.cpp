// qorw-cli archive print CODE --pdf FILE [--analysis]: a stored result on an A4 page (portrait,
// 600 dpi), the same page the console prints, without a window; with --analysis the hold
// analysis page follows.
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <clocale>
#include <cstdio>

#include "CliArchive.h"
#include "CliCommand.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ShotTraceStore.h"
#include "targets/AnalysisPage.h"
#include "targets/ResultPage.h"
#include "targets/TargetType.h"
#include "ui/PdfOutput.h"

namespace qorw::cli {

namespace {

int RunPrint(Args args) {
    const std::optional<std::string> pdf = TakeOption(args, "--pdf");
    const bool analysis = TakeFlag(args, "--analysis");
    if (!pdf || pdf->empty() || args.size() != 1)
        return UsageError("ожидалось: archive print CODE --pdf ФАЙЛ [--analysis]");
    ExerciseDescription exercise;
    ShooterResult result;
    int held = 0;
    if (const int status = FetchStoredResult(args[0], exercise, result, held)) return status;
    if (analysis && ArchiveKeepsTraces()) AttachStoredTraces(ArchivePath(), *ParseLong(args[0]), result);

    // Fonts and drawing want a GUI application; no window is ever shown, so no display is needed.
    // Qt's own notes about the desktop (a missing runtime folder, ...) are not for this tool's
    // user: its failures are told below in its own words.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    int argc = 1;
    char name[] = "qorw-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    BuildTargetTypeList();

    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    const std::string failed =
        WritePdfFile(*pdf, {a4, 600, QStringLiteral("TargetPrint")}, [&](QPainter& painter, QPagedPaintDevice& device) {
            DrawResultPage(painter, QSize(device.width(), device.height()), exercise, result, held);
            if (analysis) {
                if (!device.newPage()) return false;
                DrawAnalysisPage(painter, QSize(device.width(), device.height()), exercise, result, held);
            }
            return true;
        });
    if (!failed.empty()) {
        std::fprintf(stderr, "qorw-cli: не удается записать файл %s: %s\n", pdf->c_str(), failed.c_str());
        return 1;
    }
    return 0;
}

const CliRegistrar print({"archive print", kArchivePrintUsage, RunPrint});

}  // namespace

}  // namespace qorw::cli
