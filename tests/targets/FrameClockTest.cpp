#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <memory>
#include <thread>

#include "WindowProbe.h"
#include "targets/WorkspaceWindow.h"

using namespace qorw;
using namespace qorw::test;

namespace {

class PlainWindow : public WorkspaceWindow {
public:
    PlainWindow() : WorkspaceWindow(0) {
        resize(120, 120);
        show();
    }

protected:
    void PaintClient(QPainter& painter) override { painter.fillRect(ClientRect(), Qt::white); }
};

// Serves the GUI thread one pass at a time until neither window waits, checking after every
// pass that they wait alike.
void ServeTogether(PlainWindow& a, PlainWindow& b) {
    for (int i = 0; i < 2000 && (a.RepaintPending() || b.RepaintPending()); ++i) {
        QCoreApplication::processEvents();
        ASSERT_EQ(a.RepaintPending(), b.RepaintPending()) << "pass " << i;
        QThread::usleep(100);
    }
    ASSERT_FALSE(a.RepaintPending());
    QCoreApplication::processEvents();
}

}  // namespace

// The drawing threads ask hundreds of times a second; the windows repaint together, once a tick,
// what every request of the frame asked for.
TEST(FrameClock, WindowsThatAskInOneFrameAreRepaintedInOnePassWithEverythingAskedFor) {
    PlainWindow a, b;
    PaintProbe paintsA(a), paintsB(b);
    paintsA.Settle();
    paintsB.Settle();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        paintsA.Settle();
        std::thread drawing([&] {
            a.RequestRepaint(QRect(30, 30, 4, 4));
            b.RequestRepaint(QRect(40, 40, 4, 4));
            a.RequestRepaint(QRect(80, 90, 4, 4));
        });
        drawing.join();
        ServeTogether(a, b);
        EXPECT_EQ(paintsA.paints, 1);
        EXPECT_TRUE(paintsA.painted.contains(QPoint(31, 31)));
        EXPECT_TRUE(paintsA.painted.contains(QPoint(81, 91)));
        EXPECT_FALSE(paintsA.painted.contains(QPoint(100, 100))) << "only what was asked for";
    }
}

TEST(FrameClock, AWindowThatGoesWhileItWaitsIsForgottenAndTheOthersStillRepaint) {
    PlainWindow stays;
    auto goes = std::make_unique<PlainWindow>();
    PaintProbe paints(stays);
    paints.Settle();
    goes->RequestRepaint(QRect(0, 30, 10, 10));
    stays.RequestRepaint(QRect(0, 30, 10, 10));
    goes.reset();
    paints.Deliver();
    EXPECT_EQ(paints.paints, 1);
    EXPECT_FALSE(stays.RepaintPending());
}
