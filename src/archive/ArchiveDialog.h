#pragma once
// "Архив стрельб": the archive browser. Searches the archive, lists the newest 2001 matching
// results in the grid, shows one result on its target with its figures, prints the table or one
// target, and exports the whole archive to "Qor.xls". Listing and export run off the GUI thread
// with a busy indication, so the window never freezes. Each action opens the archive afresh.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "archive/ArchiveFilter.h"
#include "archive/ArchivedResult.h"
#include "ui/BackgroundJob.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;

namespace qorw {

class CArchiveResultView;
class CDialogProgress;
class CGridWidget;

class CDialogArchive1 : public QDialog {
    Q_OBJECT
public:
    // How the user picks a printer (or a PDF file): true to print on it, false on cancel.
    using ChoosePrinter = std::function<bool(QPrinter&)>;

    // Opens the archive and starts filling the grid with every row.
    CDialogArchive1(QWidget* owner, ChoosePrinter choosePrinter);
    ~CDialogArchive1() override;

    // The buttons.
    void Search();             // "Поиск"
    void ShowTarget();         // "Показать мишень"
    void PrintTarget();        // "Распечатать мишень"
    void PrintTable();         // "Распечатать таблицу"
    void ExportToWorkbook();   // "Сохранить в файл Office Excel"
    void ShowProgress();       // "Динамика стрелка": the selected row's shooter over time

    CGridWidget& Grid() const { return *grid_; }
    CArchiveResultView* ResultView() const { return resultView_; }
    CDialogProgress* ProgressView() const { return progressView_; }
    // Where the progress chart is saved (Qt's file dialog unless a test answers).
    void SetChartFileChooser(std::function<std::optional<QString>(QWidget*, bool pdf)> choose) {
        chooseChartFile_ = std::move(choose);
    }
    // A listing, an export or a printout is under way.
    bool Busy() const { return listing_.Busy() || pendingFill_ || exporting_.Busy() || printing_.Busy(); }

signals:
    void FillFinished();    // the grid shows the outcome of the latest search
    void ExportFinished();  // the export's message has been given
    void PrintFinished();   // the table is on paper, or the failure has been told

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void BuildForm();
    void Fill(ArchiveFilter filter);
    void StartFill(ArchiveFilter filter);
    void ShowBusy();
    // The result of the current row, decoded; nothing (and the reason told) when there is no
    // current row, no such row in the archive, or no archive.
    std::optional<ArchivedResult> CurrentResult();

    ChoosePrinter choosePrinter_;
    std::array<QLineEdit*, 5> fields_{};  // name, group, date, grade, comment
    QPushButton* searchButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    CGridWidget* grid_ = nullptr;
    QLabel* busyText_ = nullptr;
    QProgressBar* busyBar_ = nullptr;
    CArchiveResultView* resultView_ = nullptr;
    CDialogProgress* progressView_ = nullptr;
    std::function<std::optional<QString>(QWidget*, bool pdf)> chooseChartFile_;

    BackgroundJob listing_;
    std::optional<ArchiveFilter> pendingFill_;  // a search asked for while one was running
    BackgroundJob exporting_;
    BackgroundJob printing_;
};

}  // namespace qorw
