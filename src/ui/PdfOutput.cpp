/*
 * Turns a drawing callback into a document. Drawn runs the callback between the painter's begin
 * and end. WritePdfFile renders into an in-memory buffer and hands the bytes to FileReplacement.
 * PrintDocument sends a printer that is set to a PDF file down that same path.
 */
#include "ui/PdfOutput.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "config/FileErrors.h"
#include "platform/FileReplacement.h"

namespace qorw {

namespace {
const char kDrawFailed[] = "не удается построить документ";

std::string Drawn(QPainter& painter, QPagedPaintDevice& device, const DocumentDrawing& draw) {
    if (!painter.begin(&device)) return kDrawFailed;
    const bool drawn = draw(painter, device);
    // End runs even after a failed draw, so the device is closed either way, and either failure
    // gives the same message.
    if (!painter.end() || !drawn) return kDrawFailed;
    return {};
}
}  // namespace

std::string WritePdfFile(const std::string& path, const PdfSetup& setup, const DocumentDrawing& draw) {
    if (std::string unfit = UnfitTargetReason(path); !unfit.empty()) return unfit;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(setup.title);
        writer.setResolution(setup.resolution);
        writer.setPageLayout(setup.layout);
        QPainter painter;
        if (std::string failed = Drawn(painter, writer, draw); !failed.empty()) return failed;
    }
    FileReplacement file(path);
    if (!file.Write(std::string_view(pdf.data().constData(), size_t(pdf.data().size()))) || !file.Commit())
        return FileErrorText(file.Error());
    return {};
}

std::string PrintDocument(QPrinter& printer, const DocumentDrawing& draw) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return WritePdfFile(printer.outputFileName().toStdString(),
                            {printer.pageLayout(), printer.resolution(), printer.docName()}, draw);
    QPainter painter;
    std::string failed = Drawn(painter, printer, draw);
    // A page or a job that fails is a failure, not a page printed.
    if (failed.empty() && printer.printerState() == QPrinter::Error) failed = "ошибка принтера";
    return failed;
}

}  // namespace qorw
