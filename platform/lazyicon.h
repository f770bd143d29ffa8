// Icons whose picture files are read the first time the icon is drawn or asked about, not when the
// icon is made: a menu's icons cost nothing until the menu opens, a hidden panel's until it shows.
#pragma once

#include <QIcon>
#include <QStringList>

namespace kalvo {

// The icon that QIcon would make from these files, each added in turn (with its "@2x" version on a
// high-density screen), read when first needed.
QIcon LazyIcon(const QStringList& files);
inline QIcon LazyIcon(const QString& file) {
    return LazyIcon(QStringList{file});
}

} // namespace kalvo
