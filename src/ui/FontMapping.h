#pragma once
// The windows ask for the classic font names (Arial, Courier New, Times New Roman, MS Sans Serif);
// they are mapped to metric-compatible Liberation faces with Cyrillic, so every layout measures
// the same on every machine.
#include <QFont>
#include <QString>

namespace qorw {

// Registers the name substitutions once; safe to call from any thread, any number of times.
void InstallFontSubstitutions();

// A font whose cell (ascent + descent) is `cellHeight` pixels, like a positive font height of the
// old drawing interface. `weight` is 100..900 (400 normal, 700 bold).
QFont CellHeightFont(const QString& family, int cellHeight, int weight);

}  // namespace qorw
