#pragma once
// Documents on paper or in a PDF file. A PDF is made in memory and goes to the disk whole
// through the same temporary-file-and-rename writer as every other file, so a full disk or a
// kill during the write never leaves a cut or empty file in place of an earlier one.
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <functional>
#include <string>

class QPrinter;

namespace qorw {

// Draws a document with painter, already begun on device (a printer or a PDF writer); further
// pages through device.newPage(). False when drawing failed.
using DocumentDrawing = std::function<bool(QPainter& painter, QPagedPaintDevice& device)>;

struct PdfSetup {
    QPageLayout layout;
    int resolution = 600;  // dots per inch
    QString title;
};

// Writes the document as a PDF at path. "" when written, else why not (in Russian); the file
// that was there stays as it was. Only a new name or a regular file is written, never the
// archive (UnfitTargetReason).
std::string WritePdfFile(const std::string& path, const PdfSetup& setup, const DocumentDrawing& draw);

// Prints the document with printer; a printer set to print to a PDF file writes it through
// WritePdfFile. "" when printed, else why not.
std::string PrintDocument(QPrinter& printer, const DocumentDrawing& draw);

}  // namespace qorw
