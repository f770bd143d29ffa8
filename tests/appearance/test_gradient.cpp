// Band colours of the background gradient, computed without a window.
#include "appearance/gradient.h"
#include "platform/colortext.h"

#include <gtest/gtest.h>

namespace kalvo {
namespace {

// Checks the colour GradientBandColor gives for band i of n between two end colours, channel by
// channel. A table of cases covers the ends, the middle, rounding, system colours and very small
// band counts. A second test walks whole gradients of several heights with the default colours.
// Both work on plain values and keep no state between cases.
struct BandCase {
    const char* what;
    TColor start;
    TColor end;
    int n;
    int i;
    int r, g, b;
};

class BandColor : public ::testing::TestWithParam<BandCase> {};

// The expected value is built with RGBColor and compared whole, so a leftover top byte fails as
// well as a wrong channel.
TEST_P(BandColor, Channels) {
    const BandCase& c = GetParam();
    EXPECT_EQ(GradientBandColor(c.start, c.end, c.i, c.n), RGBColor(c.r, c.g, c.b)) << c.what;
}

// The figures follow start + (end - start) * i / (n - 1), with the division truncated. Middle
// band, red: -127 * 260 / 520 is -63.5, cut to -63, giving 192. A single band would make the
// divisor 0, so that case is pinned separately.
INSTANTIATE_TEST_SUITE_P(
    Gradient, BandColor,
    ::testing::Values(
        // The default colours over the designed outer height of 521.
        BandCase{"first band is the start colour", clCream, clPurple, 521, 0, 255, 251, 240},
        BandCase{"middle band", clCream, clPurple, 521, 260, 192, 126, 184},
        BandCase{"last band is the end colour", clCream, clPurple, 521, 520, 128, 0, 128},
        BandCase{"last visible row of a 494-pixel client area", clCream, clPurple, 521, 493, 135, 14, 134},
        // Truncation toward zero, not downward, in both directions.
        BandCase{"falling red keeps 255 at band 1", clRed, clBlack, 521, 1, 255, 0, 0},
        BandCase{"falling red first drops at band 3", clRed, clBlack, 521, 3, 254, 0, 0},
        BandCase{"rising red is 0 at band 1", clBlack, clRed, 521, 1, 0, 0, 0},
        BandCase{"rising red is 1 at band 3", clBlack, clRed, 521, 3, 1, 0, 0},
        BandCase{"equal colours give one colour", clTeal, clTeal, 627, 313, 0, 128, 128},
        // System colours paint as their low bytes, and the result has no top byte.
        BandCase{"system colour by its low bytes", clBtnFace, clPurple, 521, 0, 15, 0, 0},
        BandCase{"special colour by its low bytes", clNone, clNone, 10, 5, 255, 255, 255},
        BandCase{"a single band is the start colour", clCream, clPurple, 1, 0, 255, 251, 240},
        BandCase{"two bands end exactly", clCream, clPurple, 2, 1, 128, 0, 128}));

// Since no channel rises from one band to the next and the last band equals clPurple, no band can
// fall below the end colour.
TEST(Gradient, EveryBandOfTheDefaultLiesBetweenItsEndsAndNeverRises) {
    for (int n : {2, 3, 494, 521, 619, 627}) {
        TColor previous = GradientBandColor(clCream, clPurple, 0, n);
        for (int i = 1; i < n; ++i) {
            const TColor c = GradientBandColor(clCream, clPurple, i, n);
            ASSERT_LE(RedOf(c), RedOf(previous)) << n << " " << i;
            ASSERT_LE(GreenOf(c), GreenOf(previous)) << n << " " << i;
            ASSERT_LE(BlueOf(c), BlueOf(previous)) << n << " " << i;
            previous = c;
        }
        // After the loop this holds band n - 1, which must hit the end colour exactly, without a
        // rounding remainder.
        EXPECT_EQ(previous, clPurple) << n;
    }
}

} // namespace
} // namespace kalvo
