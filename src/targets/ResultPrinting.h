#pragma once
// Printing one result on paper or into a PDF: the printer is the default one or the one chosen
// in Qt's print dialog (which lists the system's printers and Qt's PDF file output); the page
// is DrawResultPage. Failures are told in a message box.
#include <functional>

#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

class QPrinter;
class QWidget;

namespace qorw {

enum : int { kPrinted = 0, kPrintCancelled = 1, kPrintFailed = 2, kNoResultToPrint = 3 };

// Sets the printer up for a job, as the print dialog does; false when the user cancelled.
using PrinterChooser = std::function<bool(QPrinter& printer)>;

// Prints `result` for `exercise`. With useDefaultPrinter the default printer is taken without
// asking (no printer at all is a failure), otherwise `choose` sets the printer up. Without a
// result nothing is printed. `fill`, when given, writes the texts of the record-and-print
// dialog into the result just before it is printed. shotsHeld as for DrawResultPage: a stored
// result may hold fewer shots than were fired.
// With analysis the hold analysis page (DrawAnalysisPage) follows the result's page.
// Returns kPrinted, kPrintCancelled, kPrintFailed or kNoResultToPrint.
int PrintResult(const ExerciseDescription& exercise, ShooterResult* result, bool useDefaultPrinter,
                const PrinterChooser& choose, const std::function<void(ShooterResult&)>& fill = {},
                int shotsHeld = -1, bool analysis = false);

// The print job "TargetPrint" on a printer that is set up: kPrinted or kPrintFailed.
int PrintResultOn(QPrinter& printer, const ExerciseDescription& exercise, const ShooterResult& result,
                  int shotsHeld = -1, bool analysis = false);

// Qt's print dialog for one page: no page ranges, no selection; the PDF file output stays, so a
// range without a printer still gets a file.
bool ShowPrintDialog(QPrinter& printer, QWidget* owner);

}  // namespace qorw
