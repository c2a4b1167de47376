#include "ui/ConsoleFonts.h"

#include <QApplication>

#include "ui/FontMapping.h"

namespace qorw {

// Named by the face itself, which fonts-liberation2 brings: no substitution in between.
QFont ConsoleFont() { return QFont(QStringLiteral("Liberation Sans"), 9); }

void UseConsoleFonts() {
    InstallFontSubstitutions();
    QApplication::setFont(ConsoleFont());
}

}  // namespace qorw
