#pragma once
// The wait dialog of start-up: a picture, a contact line and one line of progress text. It
// closes itself 1500 ms after it was made, once start-up has reached an event loop.
#include <QDialog>

class QLabel;

namespace qorw {

class CDialogInit : public QDialog {
    Q_OBJECT
public:
    explicit CDialogInit(QWidget* parent = nullptr);
    // Replaces the progress text and redraws at once: start-up serves no events meanwhile.
    void SetText(const QString& text);
    QString Text() const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QLabel* text_ = nullptr;
    int timer_ = 0;
};

}  // namespace qorw
