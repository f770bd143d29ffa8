// The resources embedded in the executable.
#include "platform/embedded_resources.h"

extern const unsigned char kalvo_resource_zuvo_ini[];
extern const std::size_t kalvo_resource_zuvo_ini_size;

namespace kalvo {

std::span<const EmbeddedResource> EmbeddedResources() {
    static const EmbeddedResource table[] = {
        {"INI", "zuvo", kalvo_resource_zuvo_ini, kalvo_resource_zuvo_ini_size},
    };
    return table;
}

} // namespace kalvo
