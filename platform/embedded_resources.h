// The table of embedded resources; its content is generated at build time from resources/.
#pragma once

#include <cstddef>
#include <span>

namespace kalvo {

struct EmbeddedResource {
    const char* type;
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

std::span<const EmbeddedResource> EmbeddedResources();

} // namespace kalvo
