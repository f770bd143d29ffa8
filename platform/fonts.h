// The window's fonts by their design names, mapped to installed faces of the same style, so that
// Chinese text never renders as empty boxes.
#pragma once

#include <QFont>
#include <QString>

namespace kalvo {

void InstallFontSubstitutes();

// A font by its design name and character height in pixels.
QFont DesignFont(const QString& family, int pixelHeight, bool bold = false, bool italic = false);

// The installed face that stands in for a design name, or the name itself when it is installed.
QString SubstituteFamily(const QString& family);

} // namespace kalvo
