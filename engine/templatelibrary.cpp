#include "engine/templatelibrary.h"

#include "app/gamestate.h"
#include "platform/errors.h"
#include "platform/programfolder.h"
#include "platform/resource.h"

#include <QFile>
#include <QSaveFile>

namespace kalvo {

QString TemplateFileName() {
    return ProgramFolder() + QStringLiteral("zuvo.ini");
}

void WriteTemplateFile() {
    const QByteArray bytes = FindResource(QStringLiteral("INI"), QStringLiteral("zuvo"));
    QSaveFile file(TemplateFileName());
    // Written beside the old file and renamed over it, so a reader never sees half a library. Flushed
    // first, since the commit misses an error that only the flush meets (a full disk).
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit())
        throw PlatformError(QStringLiteral("无法创建文件 %1。").arg(TemplateFileName()));
}

void DeleteTemplateFile() {
    if (QFile::exists(TemplateFileName()))
        QFile::remove(TemplateFileName());
}

int ReadTemplateCount() {
    if (!TemplateFile)
        return 0;
    return TemplateFile->ReadInteger(QStringLiteral("game"), QStringLiteral("bianhao"), 0);
}

QString ReadTemplate(int k) {
    if (!TemplateFile)
        return QString();
    return TemplateFile->ReadString(QStringLiteral("moban"), QString::number(k), QString());
}

} // namespace kalvo
