#include <gtest/gtest.h>

#include <QAccessible>

#include "WindowProbe.h"
#include "support/TempHome.h"
#include "targets/RepeatExecWindow.h"

using namespace qorw;
using namespace qorw::test;

TEST(RepeatExecWindow, RendersOnlyWhenTheSecondsChange) {
    TempHome home;
    CRepeatExecWindow window;
    EXPECT_EQ(window.size(), QSize(500, 200));
    window.SetSeconds(5);
    window.SetSeconds(5);
    window.SetSeconds(5);
    EXPECT_EQ(window.RenderCount(), 1);
    const QImage five = window.Picture();
    window.SetSeconds(4);
    EXPECT_EQ(window.RenderCount(), 2);
    EXPECT_EQ(window.PaintedSeconds(), 4);
    EXPECT_GT(DifferingPixels(five, window.Picture()), 0) << "the figure must change on screen";
    SaveToGallery(window, "countdown");
}

TEST(RepeatExecWindow, CountdownAboveTheMiddleAndHintBelow) {
    TempHome home;
    CRepeatExecWindow window;
    window.SetSeconds(3);
    const QImage picture = window.Picture();
    const int half = picture.height() / 2;
    EXPECT_GT(CountPixels(picture, QRect(0, 0, 500, half), IsDark), 100);
    EXPECT_GT(CountPixels(picture, QRect(0, half, 500, half), IsDark), 100);
    // Both lines are centred: as much ink left of the middle as right of it, within a glyph.
    const int left = CountPixels(picture, QRect(0, 0, 250, 200), IsDark);
    const int right = CountPixels(picture, QRect(250, 0, 250, 200), IsDark);
    EXPECT_NEAR(left, right, (left + right) / 5);
    EXPECT_EQ(CRepeatExecWindow::CountdownText(3), "Повтор серии через 3 секунд(ы)");
    // What is drawn, for a screen reader.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(a->text(QAccessible::Name), "Повтор серии");
    EXPECT_EQ(a->text(QAccessible::Description), "Повтор серии через 3 секунд(ы). Для выхода нажмите клавишу <ESC>");
}

// The countdown stands in the middle of the main window, whose workspace (its parent) lies
// below the menu bar and above the status bar.
TEST(RepeatExecWindow, CentredOverTheMainWindowNotItsParent) {
    TempHome home;
    QWidget main;
    main.resize(800, 600);
    auto* workspace = new QWidget(&main);
    workspace->setGeometry(0, 60, 800, 500);
    CRepeatExecWindow window(workspace);
    EXPECT_EQ(window.geometry(), QRect(150, 300 - 60 - 100, 500, 200));
}
