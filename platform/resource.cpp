/*
 * Scans the embedded table in order; the first entry matching both strings wins.
 */
#include "platform/resource.h"

#include "platform/embedded_resources.h"

namespace kalvo {

// The returned array points at the embedded bytes without copying, so they must outlive it.
QByteArray FindResource(const QString& type, const QString& name) {
    for (const EmbeddedResource& r : EmbeddedResources()) {
        if (type.compare(QLatin1String(r.type), Qt::CaseInsensitive) == 0 &&
            name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            return QByteArray::fromRawData(reinterpret_cast<const char*>(r.data), qsizetype(r.size));
    }
    return QByteArray();
}

} // namespace kalvo
