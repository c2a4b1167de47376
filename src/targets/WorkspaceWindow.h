#pragma once
// Base of the target and statistics windows: a child window of the console's workspace with a
// caption strip of its own (so the target window can colour it), dragging by the caption, the
// double-click maximise toggle, focus reporting, and repaint requests that any thread may make.
// The keyboard reaches every window: Tab and Shift+Tab go between a target's two windows,
// Ctrl+Tab and Ctrl+F6 to the same window of the next target (with Shift, the previous one), as
// in a multi-document window; the window with the focus frames its caption.
#include <QColor>
#include <QWidget>
#include <functional>
#include <mutex>

namespace qorw {

class WorkspaceWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 20;

    explicit WorkspaceWindow(int targetIndex, QWidget* parent = nullptr);
    ~WorkspaceWindow() override;

    int TargetIndex() const { return targetIndex_; }
    // Called on the GUI thread when the window gets the focus: its target becomes the current one.
    void SetFocusHandler(std::function<void(int targetIndex)> handler) { onFocus_ = std::move(handler); }
    // Any thread. Merges requests: the areas asked for (widget coordinates) gather until the
    // window repaints their union at the next tick of the frame clock, with every other window
    // that asked (what a frame cannot show is not painted).
    void RequestRepaint();
    void RequestRepaint(const QRect& area);
    // GUI thread: a repaint asked for has not been painted yet.
    bool RepaintPending() const;
    // Any thread: the accessible description becomes `text` on the GUI thread (merged like the
    // repaints; only the newest text is set).
    void PostAccessibleDescription(const QString& text);
    // The area below the caption, in widget coordinates.
    QRect ClientRect() const { return QRect(0, kCaptionHeight, width(), height() - kCaptionHeight); }
    QSize ClientSize() const { return ClientRect().size(); }
    bool IsMaximised() const { return maximised_; }
    void ToggleMaximised();

protected:
    // Fills the caption strip; the default is the plain blue caption with the window title.
    virtual void PaintCaption(QPainter& painter, const QRect& rect);
    // The colour of the caption's text; the focus frame is drawn in it, so that it shows on
    // whatever colour the caption has.
    virtual QColor CaptionInk() const { return Qt::white; }
    // Paints the client area (the off-screen image).
    virtual void PaintClient(QPainter& painter) = 0;
    // GUI thread, at the tick, before the repaint: a window that keeps drawing back for the
    // screen (many changes a frame, of which the screen shows the newest) draws it now and
    // returns the area drawn, in widget coordinates.
    virtual QRect DrawOwed() { return {}; }
    // Any thread: DrawOwed is called at the next tick, and what it drew repainted.
    void RequestOwedDrawing();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // The accessible name follows the caption: "Мишень N1", "Стрелок N1".
    void changeEvent(QEvent* event) override;

private:
    friend class FrameClock;
    void Ask(const QRect& area, bool owedDrawing);
    // GUI thread, at a tick of the frame clock: repaints what was asked for.
    void RepaintDue();
    // The shown windows beside this one in the workspace, this one included.
    QList<WorkspaceWindow*> Siblings() const;
    // The target's other window, or nullptr.
    WorkspaceWindow* Partner() const;
    // The window of the same kind of the next (step 1) or previous (-1) target, round the end;
    // nullptr when this is the only one.
    WorkspaceWindow* NextTarget(int step) const;

    int targetIndex_;
    std::function<void(int)> onFocus_;
    // Guarded by postLock_: the area asked for, whether DrawOwed is due, and whether the frame
    // clock has this window.
    mutable std::mutex postLock_;
    QRect repaintArea_;
    bool drawingOwed_ = false;
    bool repaintScheduled_ = false;
    QString description_;
    bool descriptionPosted_ = false;
    bool maximised_ = false;
    QRect restored_;
    bool dragging_ = false;
    QPoint dragOffset_;
};

}  // namespace qorw
