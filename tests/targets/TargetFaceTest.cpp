/*
 * Tests TargetFace by painting target types into a square QImage that starts magenta ("untouched")
 * and reading pixels at target coordinates mapped through ToPixel. Ring checks look along the
 * lower-right diagonal: a line of the given colour near the radius, and the fill 3 units inside
 * and 3 units outside it. The tests cover when the drawing tools are marked for rebuilding, the
 * label font, the ring layout of each built-in face and its placement at an offset and scale. They
 * also cover picture targets read from the Targets folder of a temporary home. Some images are
 * saved to the test output folder for people to look at.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "config/ProgramFolder.h"
#include "support/TempHome.h"
#include "targets/TargetFace.h"

using namespace qorw;
using qorw::test::TempHome;

namespace {

const QRgb kGreen = qRgb(0, 200, 0);
const QRgb kDark = qRgb(70, 70, 70);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
// Magenta never appears on a face, so a pixel still this colour shows where drawing stopped.
const QRgb kUntouched = qRgb(255, 0, 255);

QImage Canvas(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(kUntouched);
    return image;
}

QImage DrawFace(TargetFace& face, TargetType type, int side = 400) {
    QImage image = Canvas(side);
    QPainter p(&image);
    face.Draw(p, type);
    return image;
}

// On the lower-right diagonal, clear of every label.
QPoint Diagonal(const TargetFace& face, double r) { return face.ToPixel(r / std::sqrt(2.0), r / std::sqrt(2.0)); }

// Keeps only the RGB bits and forces alpha to 0xff, so results compare equal to the opaque qRgb
// constants above.
QRgb At(const QImage& image, QPoint p) { return (image.pixel(p) & 0xffffff) | 0xff000000; }

// Whether a ring line of colour crosses the diagonal within a unit and a half of radius r (with
// a pixel either side: a thin circle can step across the diagonal between two pixels).
bool LineNear(const QImage& image, const TargetFace& face, double r, QRgb colour) {
    // Tries about 31 radii, 0.1 unit apart, from r-1.5 to r+1.5; each radius checks the diagonal
    // pixel and its right and lower neighbours.
    for (double d = r - 1.5; d <= r + 1.5; d += 0.1)
        for (QPoint side : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)})
            if (At(image, Diagonal(face, d) + side) == colour) return true;
    return false;
}

struct Ring {
    double radius;
    QRgb line, inside, outside;
};

void ExpectRings(const QImage& image, const TargetFace& face, const std::vector<Ring>& rings, const char* what) {
    for (const Ring& r : rings) {
        EXPECT_TRUE(LineNear(image, face, r.radius, r.line)) << what << ": line at " << r.radius;
        // Three units each side keeps the probes off the line itself; for sport ring 40 that is
        // dark at 37 and white at 43.
        EXPECT_EQ(At(image, Diagonal(face, r.radius - 3)), r.inside) << what << ": inside " << r.radius;
        EXPECT_EQ(At(image, Diagonal(face, r.radius + 3)), r.outside) << what << ": outside " << r.radius;
    }
}

void SaveForPeople(const QImage& image, const std::string& name) {
    image.save(QString::fromStdString(qorw::test::TestOutputDir() + name));
}

}  // namespace

// Scale 1 and offset (10.7, 20.2) followed by (10.2, 20.9) share the integer parts 10 and 20, so
// the second call is ignored; a new scale takes the new offset and marks the tools dirty.
TEST(TargetFace, ScaleOffsetAndZoomMarkTheToolsForRebuildingOnlyWhenThePenSizeChanges) {
    TargetFace face;
    EXPECT_TRUE(face.dirty());
    QImage image = DrawFace(face, kTargetSport);
    EXPECT_FALSE(face.dirty()) << "drawing rebuilds the tools";

    face.SetScaleAndOffset(1.0, 10.7, 20.2);
    EXPECT_FALSE(face.dirty()) << "a move alone keeps the tools";
    EXPECT_EQ(face.offsetX(), 10.7);
    face.SetScaleAndOffset(1.0, 10.2, 20.9);
    EXPECT_EQ(face.offsetX(), 10.7) << "same integer parts: nothing changes";
    EXPECT_EQ(face.offsetY(), 20.2);
    face.SetScaleAndOffset(2.0, 10.2, 20.9);
    EXPECT_TRUE(face.dirty());
    EXPECT_EQ(face.offsetX(), 10.2);

    image = DrawFace(face, kTargetNo8Large);
    EXPECT_EQ(face.shotRadius(), 10);
    EXPECT_EQ(face.zoom(), 1.0);
    // No8 is drawn at half zoom, while No8Large is drawn at zoom 1.
    image = DrawFace(face, kTargetNo8);
    EXPECT_EQ(face.zoom(), 0.5);
    EXPECT_TRUE(face.dirty() == false) << "the zoom change was rebuilt for during the drawing";
    face.SetZoom(0.5);
    EXPECT_FALSE(face.dirty());
    image = DrawFace(face, kTargetChest);
    EXPECT_EQ(face.zoom(), 1.0);
    // The shot radius follows the type last drawn: 10 for No8Large, 2.5 for the chest figure, and
    // still 2.5 for kTargetUnused.
    EXPECT_EQ(face.shotRadius(), 2.5);
    image = DrawFace(face, kTargetUnused);
    EXPECT_EQ(face.shotRadius(), 2.5);
}

// Ring numbers are sized like every other font of the windows: by the height of their cell,
// 10 target units at the drawn scale (not by the em, which would make them about 12% larger).
TEST(TargetFace, RingNumbersAreTenUnitsTallCells) {
    struct Case {
        TargetType type;
        double scale;
        int cell;
    };
    // Cell height is 10 units times the drawn scale: 2.0 gives 20 and 3.3 gives 33. For No8 at
    // zoom 0.5 it is 10 × 1.5 × 0.5 = 7.5, and the check allows 1 pixel either way.
    const Case cases[] = {{kTargetSport, 2.0, 20}, {kTargetChest, 3.3, 33}, {kTargetNo8, 1.5, 7}};
    for (const Case& c : cases) {
        TargetFace face;
        face.SetScaleAndOffset(c.scale, 0, 0);
        DrawFace(face, c.type, 700);
        SCOPED_TRACE(c.cell);
        EXPECT_NEAR(QFontMetrics(face.labelFont()).height(), c.cell, 1);
        EXPECT_EQ(QFontInfo(face.labelFont()).family(), "Liberation Sans");
        EXPECT_TRUE(QFontInfo(face.labelFont()).bold());
    }
}

TEST(TargetFace, SportTargetRingsAndColours) {
    TargetFace face;
    face.SetScaleAndOffset(2.0, 0, 0);
    const QImage image = DrawFace(face, kTargetSport);
    SaveForPeople(image, "face_sport.png");
    ExpectRings(image, face,
                {{10, kWhite, kDark, kDark},
                 {20, kWhite, kDark, kDark},
                 {30, kWhite, kDark, kDark},
                 {40, kWhite, kDark, kWhite},
                 {50, kBlack, kWhite, kWhite},
                 {70, kBlack, kWhite, kWhite},
                 {90, kBlack, kWhite, kWhite}},
                "sport");
    // At scale 2 the outer ring (90 units) is 180 pixels from the centre at 200, so the corners
    // lie outside every ring yet are still painted white.
    EXPECT_EQ(At(image, QPoint(2, 2)), kWhite) << "the whole square is the sheet";
    EXPECT_EQ(At(image, QPoint(397, 397)), kWhite);
}

TEST(TargetFace, ChestFigureIsGreenWithBareTopCorners) {
    TargetFace face;
    face.SetScaleAndOffset(2.0, 0, 0);
    const QImage image = DrawFace(face, kTargetChest);
    SaveForPeople(image, "face_chest.png");
    ExpectRings(image, face,
                {{20, kWhite, kGreen, kGreen}, {40, kWhite, kGreen, kGreen}, {60, kWhite, kGreen, kGreen},
                 {80, kWhite, kGreen, kGreen}},
                "chest");
    const struct {
        double u, v;
        QRgb colour;
    } probes[] = {
        {-95, -95, kWhite}, {-50, -30, kWhite}, {95, -95, kWhite}, {50, -30, kWhite},  // bare corners
        {-44, -95, kGreen}, {44, -95, kGreen},                                         // head between them
        {-95, -24, kGreen}, {95, -24, kGreen},                                         // shoulders below them
        {-95, 95, kGreen},  {95, 95, kGreen},  {0, 0, kGreen},
    };
    // Probe coordinates are target units with negative v upward, so v -95 is near the top edge.
    for (const auto& p : probes) EXPECT_EQ(At(image, face.ToPixel(p.u, p.v)), p.colour) << p.u << ", " << p.v;
}

TEST(TargetFace, TargetNo8AtFullAndHalfZoom) {
    TargetFace face;
    face.SetScaleAndOffset(2.0, 0, 0);
    QImage image = DrawFace(face, kTargetNo8Large);
    SaveForPeople(image, "face_no8_zoom1.png");
    const std::vector<Ring> rings = {{12, kWhite, kDark, kDark}, {23, kWhite, kDark, kDark},
                                     {56, kWhite, kDark, kDark}, {67, kBlack, kDark, kWhite},
                                     {78, kBlack, kWhite, kWhite}, {100, kBlack, kWhite, kWhite}};
    ExpectRings(image, face, rings, "zoom 1");
    EXPECT_EQ(At(image, face.ToPixel(0, 0)), kWhite) << "the ten";

    image = DrawFace(face, kTargetNo8);
    SaveForPeople(image, "face_no8_zoom05.png");
    ExpectRings(image, face, rings, "zoom 0.5");
    // At zoom 0.5 the centre stays at pixel 200, but 100 units now span 100 pixels instead of 200.
    EXPECT_EQ(face.ToPixel(0, 0), QPoint(200, 200));
    EXPECT_EQ(face.ToPixel(100, 100), QPoint(300, 300)) << "the sheet fills half the square";
    EXPECT_EQ(At(image, QPoint(200 + 40, 200 + 40)), kDark) << "about 57 units out: inside the black";
    EXPECT_EQ(At(image, QPoint(200 + 56, 200 + 56)), kWhite) << "about 79 units out: outside it";
    EXPECT_EQ(At(image, QPoint(3, 3)), kWhite) << "white reaches the corners of the square";
    EXPECT_EQ(At(image, QPoint(396, 396)), kWhite);
}

TEST(TargetFace, DrawsAtItsOffsetAndScale) {
    TargetFace face;
    face.SetScaleAndOffset(1.5, 50, 30);
    const QImage image = DrawFace(face, kTargetSport);
    // Scale 1.5 makes the 200-unit sheet 300 pixels. It starts at the offset (50, 30), so its
    // centre is (50+150, 30+150) = (200, 180).
    EXPECT_EQ(face.ToPixel(0, 0), QPoint(200, 180));
    // 37 pixels down is about 24.7 units, inside the dark area, which reaches the ring at 40.
    EXPECT_EQ(At(image, QPoint(200, 180 + 37)), kDark);
    EXPECT_EQ(At(image, QPoint(50 - 3, 180)), kUntouched) << "left of the square";
    EXPECT_EQ(At(image, QPoint(50 + 2, 29 + 2)), kWhite) << "top-left of the sheet";
    EXPECT_EQ(At(image, QPoint(50 + 300 + 2, 180)), kUntouched) << "right of the square";
}

TEST(TargetFace, PictureTargetsAreStretchedFromTheirFileEveryTime) {
    TempHome home;
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(qRgb(200, 0, 0));
    QPainter(&picture).fillRect(200, 0, 200, 400, QColor(0, 0, 200));
    std::filesystem::create_directories(home.File("Targets"));
    ASSERT_TRUE(picture.save(QString::fromStdString(home.File("Targets/Половины.bmp")), "BMP"));
    BuildTargetTypeList();
    // Five built-in entries (the unused one and four faces) plus the one picture written above.
    ASSERT_EQ(g_targetTypes.size(), 6u);

    TargetFace face;
    face.SetScaleAndOffset(1.0, 0, 0);  // 200 pixels for the 400 of the picture
    QImage image = DrawFace(face, kFirstPictureTarget, 220);
    // The picture is halved, so its red half covers sheet pixels 0–99 and its blue half 100–199;
    // pixel 210 is past the 200-pixel sheet.
    EXPECT_EQ(At(image, QPoint(20, 100)), qRgb(200, 0, 0));
    EXPECT_EQ(At(image, QPoint(180, 100)), qRgb(0, 0, 200));
    EXPECT_EQ(At(image, QPoint(210, 100)), kUntouched) << "stretched to the sheet, not drawn at full size";
    EXPECT_EQ(face.shotRadius(), 2.5);

    // kFirstPictureTarget + 1 has no list entry, so Draw paints nothing there.
    EXPECT_EQ(At(DrawFace(face, kFirstPictureTarget + 1, 220), QPoint(100, 100)), kUntouched) << "beyond the list";
    std::filesystem::remove(home.File("Targets/Половины.bmp"));
    // Draw reads the file each time, so once the file is deleted the same type paints nothing.
    EXPECT_EQ(At(DrawFace(face, kFirstPictureTarget, 220), QPoint(100, 100)), kUntouched) << "file gone";
}

TEST(TargetFace, ShippedPicturesAreListedAndDrawnInTheGallery) {
    TempHome home;
    // The QORW_SOURCE_DIR environment variable names the source tree whose data/Targets folder is
    // copied.
    const std::string shipped = std::string(std::getenv("QORW_SOURCE_DIR")) + "/data/Targets";
    std::filesystem::copy(shipped, home.File("Targets"));
    BuildTargetTypeList();
    ASSERT_GE(g_targetTypes.size(), 7u) << "at least two pictures of our own";

    const int cell = 300;
    // Entry 0, the unused type, gets no cell, so the gallery is one 300-pixel cell per drawable
    // type.
    const int types = int(g_targetTypes.size()) - 1;
    QImage gallery(cell * types, cell, QImage::Format_RGB32);
    gallery.fill(Qt::lightGray);
    QPainter p(&gallery);
    for (int t = 1; t <= types; ++t) {
        const QImage file(QString::fromStdString(PictureTargetPath(t)));
        if (t >= kFirstPictureTarget) {
            EXPECT_EQ(file.size(), QSize(400, 400)) << g_targetTypes[size_t(t)];
        }
        TargetFace face;
        // Scale 1.4 makes the sheet 280 pixels, placed 10 pixels into its cell; the copy below
        // cuts out exactly that sheet.
        face.SetScaleAndOffset(1.4, cell * (t - 1) + 10, 10);
        face.Draw(p, t);
        const QImage drawn = gallery.copy(cell * (t - 1) + 10, 10, 280, 280);
        // Pixel (140, 140) of the copy is the sheet's centre; light grey there means the type drew
        // nothing.
        EXPECT_NE(drawn.pixel(140, 140), QColor(Qt::lightGray).rgb()) << "type " << t << " drew nothing";
    }
    p.end();
    SaveForPeople(gallery, "target_faces.png");
}
