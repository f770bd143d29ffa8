// Resources embedded in the executable, found by type and name without regard to letter case.
#pragma once

#include <QByteArray>
#include <QString>

namespace kalvo {

// The bytes of the resource, or a null array when there is none of that type and name.
QByteArray FindResource(const QString& type, const QString& name);

} // namespace kalvo
