// The widget side of the placement: when to place a window, and with which frame.
#include "platform/screenplace.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace kalvo {

namespace {

// The frame around the window as far as the window system knows it: none before the window manager
// has framed the window.
QMargins frameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle != nullptr && window->isVisible() ? handle->frameMargins() : QMargins();
}

// The frame the window will have: that of the framed window it belongs to (the same window manager
// frames both alike), or none yet.
QMargins expectedFrame(const QWidget* window) {
    for (const QWidget* w = window->parentWidget(); w != nullptr; w = w->parentWidget()) {
        w = w->window();
        if (!frameOf(w).isNull())
            return frameOf(w);
    }
    return {};
}

// Moves the window onto its screen's free area. Framed, the window is where the window system says;
// not yet mapped, its position is where the window manager will put its frame's top left corner.
void place(QWidget* window, bool framed) {
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return;
    const QMargins frame = framed ? frameOf(window) : expectedFrame(window);
    const QPoint corner =
        framed ? window->windowHandle()->geometry().topLeft() - QPoint(frame.left(), frame.top())
               : window->pos();
    // At a fractional scale the frame, drawn in whole device pixels, is rounded to the window's units:
    // a pixel more on each side keeps the rounding from leaving a device pixel off the screen.
    const qreal ratio = window->devicePixelRatioF();
    const int slack = ratio != std::floor(ratio) ? 1 : 0;
    const QRect outer = QRect(corner, window->size().grownBy(frame)).adjusted(-slack, -slack, slack, slack);
    const QRect placed = PlaceOnScreen(outer, screen->availableGeometry());
    if (placed.topLeft() != outer.topLeft())
        window->move(corner + (placed.topLeft() - outer.topLeft()));
}

class Keeper : public QObject {
    static constexpr int WatchMs = 5000;

  public:
    explicit Keeper(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            // The window places itself first (a dialog centres over its parent as it shows), then
            // goes on the screen where the window manager will put it, before it is mapped.
            static_cast<QObject*>(window_)->event(event);
            place(window_, false);
            if (QWindow* handle = window_->windowHandle(); handle != nullptr && handle != handle_) {
                handle_ = handle;
                handle->installEventFilter(this);
            }
            // The frame comes with the window manager's answers after the window is mapped, which
            // arrive in no fixed order with its exposure; a few seconds cover the slowest.
            framePending_ = true;
            QTimer::singleShot(WatchMs, this, [this] { framePending_ = false; });
            return true;
        }
        if (watched == handle_ && event->type() == QEvent::Expose && framePending_ && !watching_) {
            watching_ = true;
            QTimer::singleShot(0, this, [this] { placeFramed(); });
        }
        return false;
    }

  private:
    // On screen and framed: the real frame decides. The frame and the window's place come in from
    // the window manager a little after the window is on screen, passing through values that are
    // not yet true (no frame, the window at the corner of its frame), and on a busy machine a later
    // answer can still move the window after one that looked final. So a place counts once it has
    // held still for a moment, and the window is looked at again until the watch ends: placing a
    // window that lies on the screen leaves it where it is.
    void placeFramed() {
        if (!framePending_ || !window_->isVisible()) {
            watching_ = false;
            return;
        }
        const QMargins frame = frameOf(window_);
        const QRect where = window_->windowHandle()->geometry();
        const bool framed = !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
                            frame.bottom() >= 0;
        if (framed && frame == lastFrame_ && where == lastPlace_)
            place(window_, true);
        lastFrame_ = frame;
        lastPlace_ = where;
        QTimer::singleShot(50, this, [this] { placeFramed(); });
    }

    QWidget* window_;
    QPointer<QWindow> handle_;
    bool framePending_ = false;
    bool watching_ = false;
    QMargins lastFrame_;
    QRect lastPlace_;
};

} // namespace

void KeepOnScreen(QWidget* window) {
    new Keeper(window);
}

} // namespace kalvo
