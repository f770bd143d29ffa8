#include "platform/screenplace.h"

#include <algorithm>

namespace kalvo {

namespace {

// The start of a span of the given length moved into [first, first + room), as little as needed.
int placeSpan(int start, int length, int first, int room) {
    if (length >= room)
        return first;
    return std::clamp(start, first, first + room - length);
}

} // namespace

QRect PlaceOnScreen(const QRect& frame, const QRect& available) {
    if (available.isEmpty())
        return frame;
    QRect placed = frame;
    placed.moveLeft(placeSpan(frame.left(), frame.width(), available.left(), available.width()));
    placed.moveTop(placeSpan(frame.top(), frame.height(), available.top(), available.height()));
    return placed;
}

} // namespace kalvo
