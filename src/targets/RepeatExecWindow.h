#pragma once
// The small window that counts down the pause before a series is repeated. The run control sets
// the remaining seconds very often; the picture is rendered again only when they change.
#include <QFont>
#include <QImage>
#include <QWidget>

namespace qorw {

class CRepeatExecWindow : public QWidget {
    Q_OBJECT
public:
    // A 500 x 200 child of `parent`, centred over the window `parent` belongs to, and raised.
    explicit CRepeatExecWindow(QWidget* parent = nullptr);

    void SetSeconds(int seconds);
    int PaintedSeconds() const { return painted_; }
    // How many times the picture was rendered; the countdown must not burn a core.
    int RenderCount() const { return renders_; }
    QImage Picture() const { return picture_; }

    static QString CountdownText(int seconds);
    static QString HintText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeFonts();
    void Render(int seconds);

    QFont boldFont_;
    QFont normalFont_;
    QImage picture_;
    int painted_ = -1;
    int renders_ = 0;
};

}  // namespace qorw
