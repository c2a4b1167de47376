#include "ui/KeyStateFilter.h"

#include <QKeyEvent>

#include "platform/KeyState.h"

namespace qorw {

namespace {
bool ToKey(int qtKey, Key& key) {
    switch (qtKey) {
        case Qt::Key_Escape: key = Key::Escape; return true;
        case Qt::Key_Space: key = Key::Space; return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: key = Key::Return; return true;
        case Qt::Key_F12: key = Key::F12; return true;
        default: return false;
    }
}
}  // namespace

bool KeyStateFilter::eventFilter(QObject* watched, QEvent* event) {
    // While the console is not the active program its key releases go elsewhere: a key held as
    // it lost (or regained) the keyboard would stay held in the table for good.
    if (event->type() == QEvent::ApplicationStateChange) keys::ReleaseAll();
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* ke = static_cast<QKeyEvent*>(event);
        Key key;
        // Auto-repeat is one held key, not more presses.
        if (!ke->isAutoRepeat() && ToKey(ke->key(), key)) keys::SetDown(key, event->type() == QEvent::KeyPress);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qorw
