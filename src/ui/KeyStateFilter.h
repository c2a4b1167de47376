#pragma once
// Feeds the process-wide key table from the application's key events, and lets go of every held
// key when the console loses or regains activation. Installed on the application object.
#include <QObject>

namespace qorw {

class KeyStateFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qorw
