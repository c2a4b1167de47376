/*
 * Draws a shooter's progress as two stacked plots through one painter routine that serves the
 * widget, a PNG image and a PDF page alike, and wraps it in a dialog that loads and saves it.
 * CDialogProgress::Reload fetches points through LoadShooterProgress and passes them to
 * CProgressChart::SetPoints, which stores them and repaints. Render, PointPixel and Range derive
 * every position from the rect they are given, so the same points scale to any device. The figure
 * chooser's index is passed on as the figure number, so its entries must keep the ProgressFigures
 * order.
 */
#include "archive/ProgressChart.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QBuffer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "archive/ArchiveDatabase.h"
#include "archive/CSQLiteDatabase.h"
#include "archive/ShotTraceStore.h"
#include "config/FileErrors.h"
#include "platform/FileReplacement.h"
#include "platform/MessageSink.h"
#include "ui/AccessibleNames.h"
#include "ui/FontMapping.h"
#include "ui/PdfOutput.h"

namespace qorw {

namespace {

// A plot's box inside the chart's rect: the upper half for the sum, the lower for the figure,
// with room for the labels on the left and the dates below.
QRectF PlotBox(QRect rect, int plot) {
    // For a 1200 x 800 rect the boxes span x 144..1151, with the sum plot at y 56..336 and the
    // figure plot at y 456..736. The bands above and below each box hold its title and its dates.
    const double left = rect.left() + rect.width() * 0.12, right = rect.right() - rect.width() * 0.04;
    const double half = rect.height() / 2.0;
    const double top = rect.top() + plot * half + half * 0.14, bottom = rect.top() + (plot + 1) * half - half * 0.16;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

double ValueOf(const ProgressPoint& p, int plot) { return plot == 0 ? p.sum : p.figure; }

// The range of a plot's values, widened a little; 0..1 when there is none.
std::pair<double, double> Range(const std::vector<ProgressPoint>& points, int plot) {
    // NaN values are skipped, and if none remain lo stays above hi and 0..1 is used. A flat
    // series, such as every sum 95, becomes 94..96, so callers never divide by a zero hi - lo.
    // Values 80..90 widen to 79.2..90.8.
    double lo = INFINITY, hi = -INFINITY;
    for (const ProgressPoint& p : points)
        if (!std::isnan(ValueOf(p, plot))) lo = std::min(lo, ValueOf(p, plot)), hi = std::max(hi, ValueOf(p, plot));
    if (lo > hi) return {0, 1};
    if (hi - lo < 1e-9) return {lo - 1, hi + 1};
    return {lo - (hi - lo) * 0.08, hi + (hi - lo) * 0.08};
}

}  // namespace

CProgressChart::CProgressChart(QWidget* parent) : QWidget(parent) {
    setMinimumSize(480, 360);
    setAccessibleName(QStringLiteral("Динамика стрелка"));
}

void CProgressChart::SetPoints(std::vector<ProgressPoint> points, QString figureLabel) {
    points_ = std::move(points);
    figureLabel_ = std::move(figureLabel);
    QString description = QString::asprintf("Серий: %zu", points_.size());
    if (!points_.empty())
        description += QStringLiteral(", с ") + QString::fromStdString(points_.front().dateText) + QStringLiteral(" по ") +
                       QString::fromStdString(points_.back().dateText);
    setAccessibleDescription(description);
    update();
}

QPointF CProgressChart::PointPixel(QRect rect, int plot, size_t index) const {
    const QRectF box = PlotBox(rect, plot);
    // This needs a non-empty points_ sorted by day and an index inside it. x is spread by day
    // between the first and last point, and when all points share one day it is the box's
    // horizontal centre.
    const double first = points_.front().day, last = points_.back().day;
    const double x = last > first ? box.left() + box.width() * (points_[index].day - first) / (last - first) : box.center().x();
    const auto [lo, hi] = Range(points_, plot);
    const double y = box.bottom() - box.height() * (ValueOf(points_[index], plot) - lo) / (hi - lo);
    return {x, y};
}

void CProgressChart::Render(QPainter& p, QRect rect) const {
    // save and restore hand the caller's painter back with its pen, brush and font unchanged.
    p.save();
    p.fillRect(rect, Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Text height scales with the rect: 20 pixels on an 800-high image, and never under 10. The
    // pen width (3 there) and the dot radius (about 6.7) follow from it.
    const int text = std::max(10, rect.height() / 40);
    p.setFont(CellHeightFont(QStringLiteral("Arial"), text, 400));
    const QString titles[2] = {QStringLiteral("Сумма"), figureLabel_ + QStringLiteral(", среднее за серию")};
    const QColor colours[2] = {QColor(0, 90, 200), QColor(200, 80, 0)};
    for (int plot = 0; plot < 2; ++plot) {
        const QRectF box = PlotBox(rect, plot);
        p.setPen(Qt::black);
        p.drawRect(box);
        p.drawText(QRectF(box.left(), box.top() - 1.6 * text, box.width(), 1.4 * text), Qt::AlignLeft | Qt::AlignBottom,
                   titles[plot]);
        if (points_.empty()) {
            p.drawText(box, Qt::AlignCenter, QStringLiteral("Нет записей"));
            continue;
        }
        const auto [lo, hi] = Range(points_, plot);
        const QRectF labels(rect.left(), box.top(), box.left() - rect.left() - text / 2, box.height());
        p.drawText(labels, Qt::AlignRight | Qt::AlignTop, QString::number(hi, 'f', 1));
        p.drawText(labels, Qt::AlignRight | Qt::AlignBottom, QString::number(lo, 'f', 1));
        const QRectF dates(box.left(), box.bottom() + 2, box.width(), 1.4 * text);
        // The first eight characters of the stored text, its dd.mm.yy date, go under each end of
        // the axis.
        p.drawText(dates, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(points_.front().dateText.substr(0, 8)));
        p.drawText(dates, Qt::AlignRight | Qt::AlignTop, QString::fromStdString(points_.back().dateText.substr(0, 8)));
        // A line through the series that have the figure, a dot on each.
        QPen pen(colours[plot], std::max(2, text / 6));
        p.setPen(pen);
        p.setBrush(colours[plot]);
        std::optional<QPointF> previous;
        for (size_t i = 0; i < points_.size(); ++i) {
            // Series without the figure are skipped, so the line joins the nearest points on
            // either side of the gap.
            if (std::isnan(ValueOf(points_[i], plot))) continue;
            const QPointF at = PointPixel(rect, plot, i);
            if (previous) p.drawLine(*previous, at);
            p.drawEllipse(at, text / 3.0, text / 3.0);
            previous = at;
        }
    }
    p.restore();
}

void CProgressChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Render(p, rect());
}

std::string CProgressChart::Save(const QString& path) const {
    const std::string target = path.toStdString();
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
        return WritePdfFile(target, {a4, 300, QStringLiteral("Динамика стрелка")}, [this](QPainter& p, QPagedPaintDevice& device) {
            Render(p, QRect(0, 0, device.width(), device.height()));
            return true;
        });
    }
    // An unfit PNG target is reported before anything is drawn.
    if (std::string unfit = UnfitTargetReason(target); !unfit.empty()) return unfit;
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter p(&image);
    Render(p, image.rect());
    p.end();
    // The PNG is encoded in memory first, so FileReplacement gets it in one write and commits it
    // whole. A failed write or commit keeps the old file and returns the reason.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return "не удалось составить рисунок";
    FileReplacement file(target);
    if (!file.Write(std::string_view(png.constData(), size_t(png.size()))) || !file.Commit())
        return FileErrorText(file.Error());
    return {};
}

CDialogProgress::CDialogProgress(const std::string& archive, const std::string& name, ChooseFile choose, QWidget* parent)
    : QDialog(parent), archive_(archive), name_(name), choose_(std::move(choose)) {
    setWindowTitle(QStringLiteral("Динамика стрелка: ") + QString::fromStdString(name));
    chart = new CProgressChart(this);
    figure = new QComboBox(this);
    // The chooser lists the figures in ProgressFigures order, so its current index is the figure
    // number that LoadShooterProgress expects.
    for (const ProgressFigure& f : ProgressFigures()) figure->addItem(QString::fromUtf8(f.label));
    savePng = new QPushButton(QStringLiteral("Сохранить в PNG"), this);
    savePdf = new QPushButton(QStringLiteral("Сохранить в PDF"), this);
    exit = new QPushButton(QStringLiteral("Выход"), this);
    NameAfterText({savePng, savePdf, exit});
    // With autoDefault off, the save buttons do not become the default button when they take
    // focus, so Enter does not start a save.
    for (QPushButton* b : {savePng, savePdf}) b->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(CaptionLabel(QStringLiteral("Показатель:"), figure, this));
    top->addWidget(figure, 1);
    layout->addLayout(top);
    layout->addWidget(chart, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {savePng, savePdf, exit}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(figure, &QComboBox::currentIndexChanged, this, &CDialogProgress::Reload);
    connect(savePng, &QPushButton::clicked, this, [this] { SaveAs(false); });
    connect(savePdf, &QPushButton::clicked, this, [this] { SaveAs(true); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Called once here so the chart is filled when the dialog opens, and again on each change of
    // figure.
    Reload();
}

void CDialogProgress::Reload() {
    std::vector<ProgressPoint> points;
    std::string error;
    try {
        // The embedded file holds the rows and their traces; a shared server the rows only.
        const bool file = ArchiveKeepsTraces();
        const std::unique_ptr<ArchiveDatabase> db =
            file ? std::make_unique<CSQLiteDatabase>(archive_) : OpenArchive();
        // Partial points are dropped on failure, and an Err thrown while opening is caught below.
        // Either way the chart is updated, and shows empty, before the warning appears.
        if (!LoadShooterProgress(*db, file ? archive_ : std::string(), name_, figure->currentIndex(), points, error))
            points.clear();
    } catch (const ArchiveDatabase::Err& e) {
        error = e.what();
    }
    chart->SetPoints(std::move(points), figure->currentText());
    if (!error.empty()) ShowMessage(error, windowTitle().toStdString(), MsgIcon::Warning);
}

void CDialogProgress::SaveAs(bool pdf) {
    // Without a chooser both save buttons do nothing, and a cancelled choice also ends here.
    if (!choose_) return;
    const std::optional<QString> path = choose_(this, pdf);
    if (!path) return;
    if (const std::string failed = chart->Save(*path); !failed.empty())
        ShowMessage("Не удается записать файл " + path->toStdString() + ": " + failed, windowTitle().toStdString(),
                    MsgIcon::Error);
}

}  // namespace qorw
