// Pictures carried as ready pixels rather than as PNG files; the table is generated at build time
// from the PNGs in resources/.
#pragma once

#include <cstdint>
#include <span>

#include <QImage>

namespace kalvo {

struct EmbeddedPixels {
    const char* name;
    int width;
    int height;
    const std::uint32_t* pixels; // premultiplied ARGB, one value per pixel, row after row
};

std::span<const EmbeddedPixels> EmbeddedPictures();

// The picture of that name, drawn straight from the executable's memory; null when there is none.
QImage EmbeddedPicture(const char* name);

} // namespace kalvo
