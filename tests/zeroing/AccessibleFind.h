#pragma once
// Finds a dialog's control by its accessible name, as a screen reader or automation would.
#include <QWidget>
#include <gtest/gtest.h>

namespace qorw::test {

template <typename T>
T* Accessible(const QWidget& parent, const QString& name) {
    for (T* w : parent.findChildren<T*>())
        if (w->accessibleName() == name) return w;
    ADD_FAILURE() << "no control named \"" << name.toStdString() << "\"";
    return nullptr;
}

}  // namespace qorw::test
