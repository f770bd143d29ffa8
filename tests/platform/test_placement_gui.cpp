// A window kept on the screen as it shows, at the scale the run is given: at a fractional scale the
// window system rounds the frame to whole device pixels, so a window pushed in at any edge keeps one
// unit from it, and a window that lies on the screen stays where it is.
#include "platform/screenplace.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KeepOnScreen, AWindowPushedInAtAnEdgeKeepsTheRoundingMargin) {
    const qreal ratio = qApp->devicePixelRatio();
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    if (!asked.isEmpty()) {
        ASSERT_EQ(ratio, asked.toDouble()) << "the run is at the scale it was given";
    }
    const int slack = ratio != std::floor(ratio) ? 1 : 0;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(200, 120);
    const int left = area.left(), top = area.top();
    const int right = area.right() + 1 - size.width(), bottom = area.bottom() + 1 - size.height();
    const struct {
        const char* name;
        QPoint from; // where the window is asked to open
        QPoint expected;
    } cases[] = {
        {"left", {left - 60, top + 40}, {left + slack, top + 40}},
        {"top", {left + 40, top - 60}, {left + 40, top + slack}},
        {"top left", {left - 5, top - 5}, {left + slack, top + slack}},
        {"right", {right + 60, top + 40}, {right - slack, top + 40}},
        {"bottom", {left + 40, bottom + 60}, {left + 40, bottom - slack}},
        {"on the screen", {left + 40, top + 30}, {left + 40, top + 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(size);
        kalvo::KeepOnScreen(&window);
        window.move(c.from);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.pos(), c.expected);
    }
}

} // namespace
