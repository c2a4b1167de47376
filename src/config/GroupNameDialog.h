#pragma once
// "Введите имя группы": one edit and OK. The caller's prompt becomes the caption, and the edit,
// empty, has the focus.
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace qorw {

class CDialogGroupName : public QDialog {
    Q_OBJECT
public:
    explicit CDialogGroupName(const QString& prompt, QWidget* parent = nullptr);
    QString Text() const;

    QLineEdit* edit = nullptr;
    QPushButton* ok = nullptr;

    // Runs the dialog modally; the text on OK, nothing when it was closed.
    static std::optional<QString> Ask(QWidget* parent, const QString& prompt);
};

}  // namespace qorw
