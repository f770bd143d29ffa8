#include "engine/templatelibrary.h"

#include "app/gamestate.h"
#include "platform/errors.h"
#include "platform/programfolder.h"
#include "platform/resource.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kalvo {

QString TemplateFileName() {
    return ProgramFolder() + QStringLiteral("zuvo.ini");
}

namespace {

bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Puts the bytes in place of the file at one stroke: written to a new file beside it, which is then
// renamed over it, so a reader never sees half a file and a failed write leaves the old one as it
// was. The new file is not synced to the disk first, which would wait for the disk at every start:
// should the machine fail right after, the file that survives may be empty, and the next start
// writes it again, as every start does. A new file is made with the usual permissions (0666 less the
// umask).
bool ReplaceFile(const QString& fileName, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(fileName);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray temporary =
            target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = WriteAll(fd, bytes.constData(), bytes.size());
        // close() reports an error that a file system meets only when the data leaves the cache.
        const bool closed = ::close(fd) == 0;
        if (written && closed && ::rename(temporary.constData(), target.constData()) == 0)
            return true;
        ::unlink(temporary.constData());
        return false;
    }
    return false;
}

} // namespace

void WriteTemplateFile() {
    const QByteArray bytes = FindResource(QStringLiteral("INI"), QStringLiteral("zuvo"));
    if (!ReplaceFile(TemplateFileName(), bytes))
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
