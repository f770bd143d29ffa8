#include "appearance/colorbox.h"

#include "platform/colortext.h"
#include "platform/controls.h"
#include "platform/listcontrols.h"

#include <QPainter>
#include <QPixmap>

namespace kalvo {

namespace {

constexpr QSize SwatchSize(16, 12);

// The swatch of a system colour shows what this system uses for the matching role, as a colour
// box shows the system's current colour; the value it reports stays the system colour itself.
QColor swatchColor(const QPalette& pal, TColor color) {
    if ((static_cast<std::uint32_t>(color) & 0xFF000000u) != 0xFF000000u)
        return ToQColor(color);
    static constexpr QPalette::ColorRole roles[] = {
        QPalette::Button,          // 0  scroll bar
        QPalette::Dark,            // 1  desktop
        QPalette::Highlight,       // 2  active caption
        QPalette::Mid,             // 3  inactive caption
        QPalette::Window,          // 4  menu
        QPalette::Base,            // 5  window
        QPalette::Shadow,          // 6  window frame
        QPalette::WindowText,      // 7  menu text
        QPalette::Text,            // 8  window text
        QPalette::HighlightedText, // 9  caption text
        QPalette::Button,          // 10 active border
        QPalette::Button,          // 11 inactive border
        QPalette::Mid,             // 12 application work space
        QPalette::Highlight,       // 13 highlight
        QPalette::HighlightedText, // 14 highlight text
        QPalette::Button,          // 15 button face
        QPalette::Dark,            // 16 button shadow
        QPalette::PlaceholderText, // 17 grey text
        QPalette::ButtonText,      // 18 button text
        QPalette::WindowText,      // 19 inactive caption text
        QPalette::Light,           // 20 button highlight
        QPalette::Shadow,          // 21 3D dark shadow
        QPalette::Midlight,        // 22 3D light
        QPalette::ToolTipText,     // 23 info text
        QPalette::ToolTipBase,     // 24 info background
        QPalette::Window,          // 25 (unused)
        QPalette::Link,            // 26 hot light
        QPalette::Highlight,       // 27 gradient active caption
        QPalette::Mid,             // 28 gradient inactive caption
        QPalette::Highlight,       // 29 menu highlight
        QPalette::Window,          // 30 menu bar
    };
    const std::uint32_t index = static_cast<std::uint32_t>(color) & 0xFFu;
    return index < std::size(roles) ? pal.color(roles[index]) : QColor(Qt::black);
}

// The swatch with a one-pixel black frame, drawn at each device pixel ratio so that it stays sharp.
QIcon swatch(const QPalette& pal, TColor color) {
    QIcon icon;
    for (const int ratio : {1, 2}) {
        // Drawn in device pixels, then marked with its ratio: the frame is one device pixel wide.
        QPixmap pixmap(SwatchSize * ratio);
        pixmap.fill(swatchColor(pal, color));
        QPainter painter(&pixmap);
        painter.setPen(Qt::black);
        painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
        painter.end();
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(SwatchSize);
    SetEntryHeight(this, 16);
    for (const NamedColor& row : ColorBoxColors())
        addItem(swatch(palette(), row.value), QString::fromLatin1(row.identifier), QVariant(row.value));
}

TColor TColorBox::Selected() const {
    const int index = currentIndex();
    return index < 0 ? clScrollBar : static_cast<TColor>(itemData(index).toInt());
}

void TColorBox::SetSelected(TColor color) {
    setCurrentIndex(findData(QVariant(color)));
}

} // namespace kalvo
