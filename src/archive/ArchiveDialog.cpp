#include "archive/ArchiveDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "archive/ArchiveExport.h"
#include "archive/ArchiveGrid.h"
#include "archive/ArchiveList.h"
#include "archive/ArchiveOutbox.h"
#include "archive/ArchiveResultView.h"
#include "archive/ArchivedResult.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ProgressChart.h"
#include "archive/ShotTraceStore.h"
#include "config/Settings.h"
#include "platform/MessageSink.h"
#include "targets/ResultPrinting.h"
#include "ui/AccessibleNames.h"
#include "ui/FileChooser.h"
#include "ui/FontMapping.h"
#include "ui/GridWidget.h"

namespace qorw {

namespace {

const char* const kTitle = "Архив стрельб";

void Tell(const std::string& text, MsgIcon icon) { ShowMessage(text, kTitle, icon); }

// Why a read stopped short, in the words of the engine that keeps the archive: a file is
// damaged, a server failed (named by its address, never with its password).
std::string ReadFailure(const char* fileWords) {
    return g_settings.ArchiveServer.empty() ? std::string(fileWords) : "ошибка сервера архива " + ArchiveName();
}

struct ListOutcome {
    std::vector<CGridModel::Row> rows;
    std::optional<std::string> openError;  // the engine's words when the archive could not be opened
    std::string readError;                 // and when it could not be read to the end
    std::string outboxError;               // why the results waiting here could not be read
};

struct ExportJobOutcome {
    ExportOutcome written;
    std::optional<std::string> openError;
};

}  // namespace

CDialogArchive1::CDialogArchive1(QWidget* owner, ChoosePrinter choosePrinter)
    : QDialog(owner), choosePrinter_(std::move(choosePrinter)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setModal(false);
    setSizeGripEnabled(true);
    BuildForm();
    // Large enough for the 21 columns, never larger than the screen; centred on its owner.
    QSize size(1000, 640);
    if (const QScreen* s = owner ? owner->screen() : screen()) size = size.boundedTo(s->availableGeometry().size());
    resize(size);
    if (owner) move(owner->geometry().center() - rect().center());
    Fill({});
}

CDialogArchive1::~CDialogArchive1() = default;

void CDialogArchive1::BuildForm() {
    auto* layout = new QVBoxLayout(this);

    auto* search = new QGroupBox(QStringLiteral("Введите запрашиваемые данные в пункты поиска"), this);
    auto* fields = new QGridLayout(search);
    const char* const captions[] = {"Фамилия: ", "Группа: ", "Дата стрельбы: ", "Оценка: ", "Комментарий: "};
    for (int i = 0; i < 5; ++i) {
        fields_[size_t(i)] = new QLineEdit(search);
        QLabel* label = CaptionLabel(QString::fromUtf8(captions[i]), fields_[size_t(i)], search);
        connect(fields_[size_t(i)], &QLineEdit::returnPressed, this, &CDialogArchive1::Search);
        fields->addWidget(label, i / 3, (i % 3) * 2);
        fields->addWidget(fields_[size_t(i)], i / 3, (i % 3) * 2 + 1);
    }
    searchButton_ = new QPushButton(QStringLiteral("Поиск"), search);
    NameAfterText({searchButton_});
    connect(searchButton_, &QPushButton::clicked, this, &CDialogArchive1::Search);
    fields->addWidget(searchButton_, 1, 5);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 2);
    fields->setColumnStretch(5, 2);
    layout->addWidget(search);

    grid_ = new CGridWidget(this);
    grid_->setAccessibleName(QStringLiteral("Результаты из архива"));
    // The browser's classic small face, so that 21 columns read at their shares of the width.
    InstallFontSubstitutions();
    grid_->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QStringList headers;
    for (const std::string& h : ArchiveHeaders()) headers.append(QString::fromStdString(h));
    grid_->Model().SetHeaders(headers);
    // The archive is looked at here, never changed: a key typed into the code column would make
    // "Показать мишень" and "Распечатать мишень" act on another shooter's row.
    grid_->Model().SetEditable(false);
    // The grid numbers its columns from the row numbers on, as the archive's order expects.
    grid_->Model().SetCompare(
        [](int column, const std::string& a, const std::string& b) { return CompareArchiveCells(column + 1, a, b); });
    const auto& widths = ArchiveColumnWidths();
    grid_->SetColumnFractions(kArchiveRowNumberWidth, std::vector<double>(widths.begin(), widths.end()));
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    busyText_ = new QLabel(this);
    busyBar_ = new QProgressBar(this);
    busyBar_->setRange(0, 0);  // how long is not known: a moving bar
    busyBar_->setMaximumWidth(160);
    busyText_->setVisible(false);
    busyBar_->setVisible(false);
    buttons->addWidget(busyText_);
    buttons->addWidget(busyBar_);
    buttons->addStretch(1);
    const std::pair<const char*, void (CDialogArchive1::*)()> commands[] = {
        {"Распечатать таблицу", &CDialogArchive1::PrintTable},
        {"Сохранить в файл Office Excel", &CDialogArchive1::ExportToWorkbook},
        {"Показать мишень", &CDialogArchive1::ShowTarget},
        {"Распечатать мишень", &CDialogArchive1::PrintTarget},
        {"Динамика стрелка", &CDialogArchive1::ShowProgress},
        {"Выход", nullptr},
    };
    for (const auto& [caption, action] : commands) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        NameAfterText({button});
        button->setAutoDefault(false);
        if (action) connect(button, &QPushButton::clicked, this, action);
        else connect(button, &QPushButton::clicked, this, &QDialog::close);
        if (action == &CDialogArchive1::ExportToWorkbook) exportButton_ = button;
        if (action == &CDialogArchive1::PrintTable) printButton_ = button;
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Enter in a search field searches; no button takes Enter for itself.
    searchButton_->setAutoDefault(false);
}

void CDialogArchive1::hideEvent(QHideEvent* event) {
    // The result shown belongs to the browser: it goes when the browser goes.
    if (resultView_) resultView_->hide();
    QDialog::hideEvent(event);
}

void CDialogArchive1::Search() {
    ArchiveSearch search;
    std::string* const texts[] = {&search.name, &search.group, &search.date, &search.mark, &search.comment};
    for (size_t i = 0; i < fields_.size(); ++i) *texts[i] = fields_[i]->text().toStdString();
    Fill(BuildSearchFilter(search));
}

void CDialogArchive1::Fill(ArchiveFilter filter) {
    // A search asked for while another runs waits for it; only the latest one counts.
    if (listing_.Busy()) pendingFill_ = std::move(filter);
    else StartFill(std::move(filter));
    ShowBusy();
}

void CDialogArchive1::StartFill(ArchiveFilter filter) {
    listing_.Start<ListOutcome>(
        [filter = std::move(filter), server = g_settings.ArchiveServer] {
            ListOutcome out;
            try {
                // Results kept here while the server was away go first, so that they are listed. A
                // server still away is told by the opening below; an outbox that cannot be read
                // would otherwise keep its results unsent without a word.
                if (!server.empty()) {
                    SyncOutcome sent = SyncOutbox(server);
                    if (sent.unreadable) out.outboxError = std::move(sent.error);
                }
                const std::unique_ptr<ArchiveDatabase> db = OpenArchive(server);
                db->SetFilter(filter);
                std::vector<ArchiveCells> rows = ListArchive(*db, kArchiveListLimit, &out.readError);
                out.rows.reserve(rows.size());
                for (ArchiveCells& cells : rows)
                    out.rows.emplace_back(std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
            } catch (const ArchiveDatabase::Err& e) {
                out.openError = e.what();
            }
            return out;
        },
        [this](ListOutcome out) {
            grid_->SetRows(std::move(out.rows));
            grid_->SelectRow(0);
            if (pendingFill_) {
                ArchiveFilter next = std::move(*pendingFill_);
                pendingFill_.reset();
                StartFill(std::move(next));
            }
            ShowBusy();
            if (out.openError) Tell(*out.openError, MsgIcon::Error);
            // A damaged archive shows what could be read, and says that it is not all.
            else if (!out.readError.empty())
                Tell("Архив прочитан не полностью: " + ReadFailure("файл поврежден") + ".\n" + out.readError,
                     MsgIcon::Error);
            if (!out.outboxError.empty())
                Tell("Результаты не отправлены на сервер архива.\n" + out.outboxError, MsgIcon::Error);
            if (!Busy()) emit FillFinished();
        });
}

void CDialogArchive1::ShowBusy() {
    const bool exporting = exporting_.Busy();
    const bool printing = printing_.Busy();
    busyText_->setText(exporting  ? QStringLiteral("Сохранение архива в файл Qor.xls...")
                       : printing ? QStringLiteral("Печать таблицы...")
                                  : QStringLiteral("Поиск в архиве..."));
    busyBar_->setAccessibleName(busyText_->text());
    busyText_->setVisible(Busy());
    busyBar_->setVisible(Busy());
    exportButton_->setEnabled(!exporting);
    printButton_->setEnabled(!printing);
}

std::optional<ArchivedResult> CDialogArchive1::CurrentResult() {
    const int row = grid_->CurrentRow();
    if (row < 0) {
        Tell("Выберите строку таблицы.", MsgIcon::Warning);
        return std::nullopt;
    }
    std::optional<ArchivedResult> found;
    std::string error;
    try {
        const std::unique_ptr<ArchiveDatabase> db = OpenArchive();
        const int64_t code = CodeOfCell(grid_->Model().Cell(row, 0));
        found = LoadArchivedResult(*db, code, &error);
        if (found && ArchiveKeepsTraces()) AttachStoredTraces(ArchivePath(), code, found->result);
    } catch (const ArchiveDatabase::Err& e) {
        Tell(e.what(), MsgIcon::Error);
        return std::nullopt;
    }
    if (!error.empty())
        Tell("Запись не удается прочитать: " + ReadFailure("файл архива поврежден") + ".\n" + error, MsgIcon::Error);
    else if (!found) Tell("В архиве нет записи N " + grid_->Model().Cell(row, 0) + ".", MsgIcon::Warning);
    return found;
}

void CDialogArchive1::ShowTarget() {
    const std::optional<ArchivedResult> found = CurrentResult();
    if (!found) return;
    if (!resultView_) resultView_ = new CArchiveResultView(this);
    // A square at most three quarters of the browser's width and no higher than the browser.
    const int side = std::min(width() * 3 / 4, height()) - 2 * 8;
    resultView_->Show(*found, side);
}

void CDialogArchive1::ShowProgress() {
    const int row = grid_->CurrentRow();
    if (row < 0) {
        Tell("Выберите строку таблицы.", MsgIcon::Warning);
        return;
    }
    auto choose = chooseChartFile_;
    if (!choose)
        choose = [](QWidget* owner, bool pdf) -> std::optional<QString> {
            FileRequest request;
            request.save = true;
            request.filter = pdf ? "PDF (*.pdf)" : "PNG (*.png)";
            request.defaultSuffix = pdf ? "pdf" : "png";
            const std::optional<std::string> path = ChooseFileWithQt(owner, request);
            if (!path) return std::nullopt;
            return QString::fromStdString(*path);
        };
    delete progressView_;
    // The name as the grid shows it: the chart takes every stored series of that name.
    progressView_ = new CDialogProgress(ArchivePath(), grid_->Model().Cell(row, 1), choose, this);
    progressView_->open();
}

void CDialogArchive1::PrintTarget() {
    std::optional<ArchivedResult> found = CurrentResult();
    if (!found) return;
    // The stored texts as they are: no record-and-print dialog in between.
    PrintResult(found->exercise, &found->result, g_settings.FlagDefaultPrinter != 0, choosePrinter_, {},
                found->storedShots);
}

void CDialogArchive1::PrintTable() {
    if (printing_.Busy()) return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setDocName(QString::fromUtf8(kTitle));
    if (!choosePrinter_ || !choosePrinter_(*printer)) return;
    // Thousands of rows take a while on paper: the table is printed as it stands now, off the
    // GUI thread.
    printing_.Start<bool>([table = grid_->Printout(), printer] { return PrintGrid(table, *printer); },
                          [this](bool printed) {
                              ShowBusy();
                              if (!printed) Tell("Ошибка вывода документа на печать!", MsgIcon::Error);
                              emit PrintFinished();
                          });
    ShowBusy();
}

void CDialogArchive1::ExportToWorkbook() {
    const bool started = exporting_.Start<ExportJobOutcome>(
        [server = g_settings.ArchiveServer] {
            ExportJobOutcome out;
            try {
                const std::unique_ptr<ArchiveDatabase> db = OpenArchive(server);
                out.written = ExportArchive(*db, ExportPath());
            } catch (const ArchiveDatabase::Err& e) {
                out.openError = e.what();
            }
            return out;
        },
        [this](ExportJobOutcome out) {
            ShowBusy();
            if (out.openError) {
                Tell(*out.openError, MsgIcon::Error);
            } else if (out.written.archiveFailed) {
                Tell("Архив не удается прочитать целиком; файл " + ExportPath() + " не изменен:\n" + out.written.error,
                     MsgIcon::Error);
            } else if (!out.written.ok) {
                Tell("Не удается сохранить архив в файл " + ExportPath() + ":\n" + out.written.error, MsgIcon::Error);
            } else {
                Tell("Архив сохранен в файл " + ExportPath() + ".\nЗаписано результатов: " +
                         std::to_string(out.written.rows) + ".",
                     MsgIcon::Info);
            }
            emit ExportFinished();
        });
    if (started) ShowBusy();
}

}  // namespace qorw
