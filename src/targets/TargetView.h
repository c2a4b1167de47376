#pragma once
// What the shooting engine asks of the window that shows one target position. The shooter
// thread calls these directly from its own thread; implementations draw off-screen and only ask
// the GUI thread for a repaint. Coordinates are target units, "shooter" is 0 or 1.
namespace qorw {

class TargetView {
public:
    virtual ~TargetView() = default;

    // Moves the live aim mark and extends the live trace.
    virtual void ShowAimPoint(bool visible, int shooter, double x, double y) = 0;
    // Removes the aim mark and the live trace of the shooter.
    virtual void EraseAimTrace(int shooter) = 0;
    // side: 1 left, 2 right, 3 top, 4 bottom.
    virtual void SetEdgeArrow(int side, bool on, int shooter) = 0;
    // Shooter 0: registers the shot and draws it at once with its trace and trigger-jerk path.
    virtual void AddShotAndDraw(double x, double y) = 0;
    // Registers the shot; it is drawn at the next RedrawAll.
    virtual void AddShot(double x, double y, int shooter) = 0;
    // Score of a shot at (x, y) on this window's target type with its shot radius.
    virtual int ScoreShot(double x, double y) = 0;
    virtual void RedrawAll(bool withTraces) = 0;
    virtual void DrawShots() = 0;
    virtual void DrawShotsOf(int shooter, int highlight) = 0;
    virtual void ClearSeries() = 0;
    virtual void ResetTarget() = 0;
    // stateFlags: bit 0 target active, bit 1 target is being fired at.
    virtual void SetActiveState(unsigned stateFlags, bool activeMode) = 0;
    // place: 1 centre, 2 left, 3 right, 4 top, 5 bottom edge.
    virtual void DrawCalibrationMark(int place) = 0;
    // Asks for a repaint of what was drawn since the last request; nothing when the picture
    // did not change. Drawing from another thread than the window's is shown only after this
    // call (the shooter thread makes it every RedrawInterval passes); drawing on the window's
    // own thread asks by itself. Cheap; requests are merged.
    virtual void Invalidate() = 0;
};

}  // namespace qorw
