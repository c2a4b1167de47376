/*
 * Checks that CellHeightFont maps classic face names onto Liberation faces of the requested cell
 * height and weight, and that the mono face keeps Cyrillic at the width of digits.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "ui/FontMapping.h"

using namespace qorw;

TEST(FontMapping, ClassicNamesResolveToLiberationFacesOfTheAskedCellHeight) {
    struct Case {
        const char* asked;
        const char* resolved;
        int cell;
        int weight;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans", 21, 700},
        {"MS Sans Serif", "Liberation Sans", 26, 700},
        {"Courier New", "Liberation Mono", 17, 400},
        {"Courier New", "Liberation Mono", 49, 700},
        {"Times New Roman", "Liberation Serif", 12, 400},
    };
    for (const Case& c : cases) {
        const QFont font = CellHeightFont(c.asked, c.cell, c.weight);
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(QFontInfo(font).family(), c.resolved);
        // The line height may differ from the requested cell by one pixel: a request for 21
        // accepts 20 to 22.
        EXPECT_NEAR(QFontMetrics(font).height(), c.cell, 1);
        // Weight 700 must come out bold and weight 400 must not.
        EXPECT_EQ(QFontInfo(font).bold(), c.weight >= 700);
    }
}

TEST(FontMapping, CourierKeepsEveryCharacterTheSameWidthIncludingCyrillic) {
    // The statistics window right-aligns figures against widths of "0000.0": it needs a
    // monospaced face with Cyrillic.
    const QFontMetrics m(CellHeightFont("Courier New", 17, 700));
    EXPECT_EQ(m.horizontalAdvance("ПРОМАХ"), m.horizontalAdvance("000000"));
}
