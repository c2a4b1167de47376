/*
 * Registers Liberation faces in place of classic font names, once per process. Builds fonts sized
 * by total cell height rather than em size, by measuring at a probe size and scaling.
 */
#include "ui/FontMapping.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace qorw {

void InstallFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
        QFont::insertSubstitution("Courier New", "Liberation Mono");
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    });
}

QFont CellHeightFont(const QString& family, int cellHeight, int weight) {
    InstallFontSubstitutions();
    QFont font(family);
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    // Measure the face once at a large size and scale: cell height is proportional to it.
    constexpr int kProbe = 200;
    font.setPixelSize(kProbe);
    const double cellAtProbe = QFontMetricsF(font).height();
    // If the 200 px probe measures 230 px tall, a 23 px cell gives 20 px. A zero measurement falls
    // back to the cell height itself.
    const int pixels = cellAtProbe > 0 ? int(std::lround(cellHeight * kProbe / cellAtProbe)) : cellHeight;
    font.setPixelSize(std::max(1, pixels));
    return font;
}

}  // namespace qorw
