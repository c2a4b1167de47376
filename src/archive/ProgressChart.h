#pragma once
// "Динамика стрелка": a shooter's stored series over their dates, drawn with QPainter (two
// plots: the sum, and the series mean of one chosen hold figure), saved as PNG or PDF.
#include <QDialog>
#include <QWidget>
#include <functional>
#include <optional>

#include "archive/ShooterProgress.h"

class QComboBox;
class QPushButton;

namespace qorw {

class CProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit CProgressChart(QWidget* parent = nullptr);
    void SetPoints(std::vector<ProgressPoint> points, QString figureLabel);
    const std::vector<ProgressPoint>& Points() const { return points_; }
    // Draws the chart into rect of any paint device.
    void Render(QPainter& painter, QRect rect) const;
    // The pixel of a point in the sum plot (0) or the figure plot (1) of a chart drawn into rect.
    QPointF PointPixel(QRect rect, int plot, size_t index) const;
    // Writes the chart as an A4 landscape PDF page (a name ending in ".pdf", in any case) or a
    // PNG picture of 1200 x 800; "" when written, else why not. The file that was there stays
    // until the new one is whole.
    std::string Save(const QString& path) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ProgressPoint> points_;
    QString figureLabel_;
};

class CDialogProgress : public QDialog {
    Q_OBJECT
public:
    // Asks for the file to save into; nothing on cancel. pdf: the PDF button asked.
    using ChooseFile = std::function<std::optional<QString>(QWidget* owner, bool pdf)>;

    // The series of name from the console's archive: the file archive (with the traces stored
    // beside its rows), or the server of the ArchiveServer setting (rows only).
    CDialogProgress(const std::string& archive, const std::string& name, ChooseFile choose, QWidget* parent = nullptr);

    CProgressChart* chart = nullptr;
    QComboBox* figure = nullptr;
    QPushButton* savePng = nullptr;
    QPushButton* savePdf = nullptr;
    QPushButton* exit = nullptr;

private:
    void Reload();
    void SaveAs(bool pdf);

    std::string archive_, name_;
    ChooseFile choose_;
};

}  // namespace qorw
