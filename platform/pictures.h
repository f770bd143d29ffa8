// The game's picture files: read as the PNG pictures they are, and, for icons, read the first time
// the icon is drawn or asked about rather than when it is made, so a menu's icons cost nothing until
// the menu opens and a hidden panel's until it shows.
#pragma once

#include <QIcon>
#include <QImage>
#include <QStringList>

namespace kalvo {

// The picture in a PNG file, with a device pixel ratio of 2 when its name ends in "@2x"; a null
// image when the file is missing or no PNG. Unlike a plain QImage load, it never asks Qt's image
// plugins whether they know the file, which loads every one of them (and their libraries).
QImage ReadPicture(const QString& file);

// The icon that QIcon would make from these PNG files, each added in turn (with its "@2x" version on
// a high-density screen), read when first needed.
QIcon LazyIcon(const QStringList& files);
inline QIcon LazyIcon(const QString& file) {
    return LazyIcon(QStringList{file});
}

} // namespace kalvo
