#include "appearance/gradient.h"

#include <cstdint>

namespace kalvo {

namespace {

int channel(int s, int e, int i, int n) {
    if (n <= 1)
        return s;
    // 64 bits keep the product exact for any window size; C++ division truncates toward zero,
    // which a falling channel needs (255 -> 0 stays 255 at band 1 of 521).
    const std::int64_t q = std::int64_t(e - s) * i / (n - 1);
    return s + static_cast<int>(q);
}

} // namespace

TColor GradientBandColor(TColor start, TColor end, int i, int n) {
    return RGBColor(channel(RedOf(start), RedOf(end), i, n), channel(GreenOf(start), GreenOf(end), i, n),
                    channel(BlueOf(start), BlueOf(end), i, n));
}

} // namespace kalvo
