#include "targets/ResultPrinting.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/MessageSink.h"
#include "targets/AnalysisPage.h"
#include "targets/ResultPage.h"
#include "ui/PdfOutput.h"

namespace qorw {

namespace {
int Failed(const char* text) {
    ShowMessage(text, kAppTitle, MsgIcon::Error, MsgButtons::Ok);
    return kPrintFailed;
}
}  // namespace

int PrintResult(const ExerciseDescription& exercise, ShooterResult* result, bool useDefaultPrinter,
                const PrinterChooser& choose, const std::function<void(ShooterResult&)>& fill, int shotsHeld,
                bool analysis) {
    QPrinter printer(QPrinter::HighResolution);
    bool noPrinter = false;
    if (useDefaultPrinter) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        noPrinter = info.isNull();
        if (!noPrinter) printer.setPrinterName(info.printerName());
    } else if (!choose || !choose(printer)) {
        return kPrintCancelled;
    }
    if (!result) return kNoResultToPrint;
    if (fill) fill(*result);
    // Asked to print on the default printer of a machine without any: say so, never print nothing.
    if (noPrinter) return Failed("Ошибка вывода документа на печать!");
    return PrintResultOn(printer, exercise, *result, shotsHeld, analysis);
}

int PrintResultOn(QPrinter& printer, const ExerciseDescription& exercise, const ShooterResult& result,
                  int shotsHeld, bool analysis) {
    printer.setDocName(QStringLiteral("TargetPrint"));
    const std::string failed = PrintDocument(printer, [&](QPainter& painter, QPagedPaintDevice& device) {
        DrawResultPage(painter, QSize(device.width(), device.height()), exercise, result, shotsHeld);
        if (analysis) {
            if (!device.newPage()) return false;
            DrawAnalysisPage(painter, QSize(device.width(), device.height()), exercise, result, shotsHeld);
        }
        return true;
    });
    if (failed.empty()) return kPrinted;
    // A PDF file that could not be written says where and why; the old file there stays.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        ShowMessage("Ошибка вывода документа на печать!\nНе удается записать файл " +
                        printer.outputFileName().toStdString() + ": " + failed + ".",
                    kAppTitle, MsgIcon::Error, MsgButtons::Ok);
        return kPrintFailed;
    }
    return Failed("Ошибка вывода документа на печать!");
}

bool ShowPrintDialog(QPrinter& printer, QWidget* owner) {
    // Without a printer the PDF file is the only way: offer a file name that does not overwrite
    // the last page printed, named after the document when the caller named it (a table).
    if (QPrinterInfo::availablePrinters().isEmpty() && printer.outputFileName().isEmpty()) {
        // The documents folder where it exists (a fresh account may have none yet), else home.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
        const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        const QString what = printer.docName().isEmpty() ? QStringLiteral("Мишень") : printer.docName();
        printer.setOutputFileName(QDir(folder).filePath(QStringLiteral("%1_%2.pdf").arg(what, name)));
    }
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qorw
