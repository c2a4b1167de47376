#include "ui/ConsoleFonts.h"

#include <QApplication>

#include "ui/FontMapping.h"

namespace qorw {

QFont ConsoleFont() {
    InstallFontSubstitutions();
    return QFont(QStringLiteral("MS Sans Serif"), 9);
}

void UseConsoleFonts() { QApplication::setFont(ConsoleFont()); }

}  // namespace qorw
