// Where a window opens: the designed place where the window fits on the screen's free area, moved in
// as little as needed where it does not.
#include "platform/screenplace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kalvo::PlaceOnScreen;

struct PlaceCase {
    const char* name;
    QSize screen;      // in device pixels
    double scale;      // the device pixel ratio the game runs at
    QPoint expected;   // the frame's top left corner, in the window's units
    QRect available{}; // the free area in device pixels, when a panel takes part of the screen
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlaceCase> {};

// The main window, 619 x 494 inside a frame of 1, 20, 1, 5 device pixels (the test desktop's), at
// the designed place 192, 113, on screens small and large at the usual scales.
TEST_P(Placement, OfTheMainWindow) {
    const PlaceCase& c = GetParam();
    const QRect device = c.available.isNull() ? QRect(QPoint(), c.screen) : c.available;
    auto units = [&](int pixels) { return int(std::lround(pixels / c.scale)); };
    const QRect area(units(device.x()), units(device.y()), units(device.width()), units(device.height()));
    const QRect frame(QPoint(192, 113), QSize(619 + units(2), 494 + units(25)));
    const QRect placed = PlaceOnScreen(frame, area);
    EXPECT_EQ(placed.topLeft(), c.expected);
    EXPECT_EQ(placed.size(), frame.size());
    if (frame.width() <= area.width() && frame.height() <= area.height()) {
        EXPECT_TRUE(area.contains(placed));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(
        // Room enough: the designed place.
        PlaceCase{"Large_1920x1080_at_1", {1920, 1080}, 1.0, {192, 113}},
        PlaceCase{"Large_1920x1080_at_1_25", {1920, 1080}, 1.25, {192, 113}},
        PlaceCase{"Large_1920x1080_at_1_5", {1920, 1080}, 1.5, {192, 113}},
        PlaceCase{"Large_2560x1440_at_2", {2560, 1440}, 2.0, {192, 113}},
        PlaceCase{"Small_1280x1024_at_1", {1280, 1024}, 1.0, {192, 113}},
        PlaceCase{"Small_1280x1024_at_1_5", {1280, 1024}, 1.5, {192, 113}},
        PlaceCase{"Small_1366x768_at_1", {1366, 768}, 1.0, {192, 113}},
        // Too low: up just enough, the left where it was.
        PlaceCase{"Large_1920x1080_at_2", {1920, 1080}, 2.0, {192, 540 - 507}},
        PlaceCase{"Small_1366x768_at_1_25", {1366, 768}, 1.25, {192, 614 - 514}},
        PlaceCase{"Small_1366x768_at_1_5", {1366, 768}, 1.5, {192, 512 - 511}},
        // Too low and too far right: in on both sides.
        PlaceCase{"Small_1280x1024_at_2", {1280, 1024}, 2.0, {640 - 620, 512 - 507}},
        // Larger than the screen: the top left corner at the screen's, the title bar within reach.
        PlaceCase{"Small_1366x768_at_2", {1366, 768}, 2.0, {683 - 620, 0}},
        PlaceCase{"Small_1280x1024_at_2_5", {1280, 1024}, 2.5, {0, 0}},
        // A panel along the top, and a screen to the right of another: the free area decides.
        PlaceCase{
            "PanelOnTop_1366x768_at_1_25", {1366, 768}, 1.25, {192, 26 + 589 - 514}, QRect(0, 32, 1366, 736)},
        PlaceCase{"PanelOnTop_1366x768_at_1_5", {1366, 768}, 1.5, {192, 21}, QRect(0, 32, 1366, 736)},
        PlaceCase{
            "SecondScreen_1280x1024_at_2", {1280, 1024}, 2.0, {960, 512 - 507}, QRect(1920, 0, 1280, 1024)}),
    [](const auto& c) { return std::string(c.param.name); });

// Beside the window, any rectangle: the sides checked one by one, the edges exactly.
TEST(Placement, MovesEachSideInAsLittleAsNeeded) {
    const QRect area(100, 50, 800, 600); // x 100..899, y 50..649
    const struct {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {{100, 50, 800, 600}, {100, 50}},   // exactly the area
        {{99, 49, 100, 100}, {100, 50}},    // a pixel out at the top left
        {{801, 551, 100, 100}, {800, 550}}, // a pixel out at the bottom right
        {{-500, 300, 100, 100}, {100, 300}}, {{300, 2000, 100, 100}, {300, 550}},
        {{300, 200, 801, 100}, {100, 200}}, // a pixel too wide
        {{300, 200, 100, 601}, {300, 50}},  // a pixel too tall
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x"
                                        << c.frame.height());
        EXPECT_EQ(PlaceOnScreen(c.frame, area), QRect(c.expected, c.frame.size()));
    }
    // No screen known: the window stays.
    EXPECT_EQ(PlaceOnScreen(QRect(192, 113, 621, 519), QRect()), QRect(192, 113, 621, 519));
}

} // namespace
