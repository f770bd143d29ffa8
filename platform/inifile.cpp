// INI files: each call reads the file afresh and applies the byte rules to what it read; a write
// replaces the file by its edited bytes, atomically and under a lock on its folder.
#include "platform/inifile.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kalvo {

namespace {

QString DisplayPath(const QString& fileName) {
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

QString WriteFailedMessage(const QString& fileName) {
    return QStringLiteral("无法写入文件 %1。").arg(DisplayPath(fileName));
}

// The whole file, or nothing when it is missing or cannot be read: a read then gives its default.
QByteArray ReadFileBytes(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Holds an exclusive lock on the file's folder for one read-modify-write, so that writes from two
// programs are applied one after the other and neither is lost. The lock cannot sit on the INI file
// itself, which every write replaces by a new file, and a lock file of its own would be left lying
// beside the game's files.
class FolderLock {
  public:
    explicit FolderLock(const QString& folder) {
#ifdef Q_OS_UNIX
        fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return; // a missing folder: the write that follows fails and says so
        // A file system without locks still gets the write; the atomic replacement keeps the
        // file whole, only a write racing another program's could then be lost.
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
#else
        Q_UNUSED(folder);
#endif
    }
    ~FolderLock() {
#ifdef Q_OS_UNIX
        if (fd_ >= 0)
            ::close(fd_); // closing the last descriptor releases the lock
#endif
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

// Reads the file under the folder lock, lets `edit` change its bytes and, when it did, writes them
// to a new file that then takes the old one's place, so a failure at any point leaves the old
// file as it was. `edit` returns false when it changed nothing.
template <class Edit> void UpdateFile(const QString& fileName, Edit&& edit) {
    const FolderLock lock(QFileInfo(fileName).absolutePath());
    QByteArray data;
    if (QFileInfo::exists(fileName)) {
        QFile file(fileName);
        // Writing on without the old content would throw away every other line of the file.
        if (!file.open(QIODevice::ReadOnly))
            throw PlatformError(QStringLiteral("无法读取文件 %1。").arg(DisplayPath(fileName)));
        data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw PlatformError(QStringLiteral("无法读取文件 %1。").arg(DisplayPath(fileName)));
    } else if (!QFileInfo(QFileInfo(fileName).absolutePath()).isDir()) {
        // Without its folder the file is out of reach, not empty: an erase that found nothing to do
        // would tell the player a save was deleted that is only out of sight.
        throw PlatformError(WriteFailedMessage(fileName));
    }
    if (!std::forward<Edit>(edit)(data))
        return;
    QSaveFile out(fileName);
    // Flushed before the commit: the commit misses an error that only the flush of the write buffer
    // meets (a full disk), and would then put a cut-off file in place of the old one.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush() || !out.commit())
        throw PlatformError(WriteFailedMessage(fileName));
}

} // namespace

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    return IniFindValue(ReadFileBytes(fileName_), section, key).value_or(defaultValue);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    int value = 0;
    return ParseIniInteger(ReadString(section, key, QString()), value) ? value : defaultValue;
}

QStringList IniFile::ReadStrings(const QString& section, const QStringList& keys,
                                 const QString& defaultValue) const {
    const QByteArray data = ReadFileBytes(fileName_);
    QStringList values;
    values.reserve(keys.size());
    for (const QString& key : keys)
        values << IniFindValue(data, section, key).value_or(defaultValue);
    return values;
}

QStringList IniFile::ReadSections() const {
    return IniListSections(ReadFileBytes(fileName_));
}

bool IniFile::SectionExists(const QString& section) const {
    return IniHasSection(ReadFileBytes(fileName_), section);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    WriteStrings(section, {{key, value}});
}

void IniFile::WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values) {
    const IniWriteCheck check = CheckIniWrite(section, values);
    switch (check.refusal) {
    case IniRefusal::None:
        break;
    case IniRefusal::SectionName:
        throw PlatformError(
            QStringLiteral("无法写入文件 %1：“%2”不能用作节名。").arg(DisplayPath(fileName_), section));
    case IniRefusal::KeyName:
        throw PlatformError(QStringLiteral("无法写入文件 %1：“%2”不能用作键名。")
                                .arg(DisplayPath(fileName_), check.offending));
    case IniRefusal::LineBreakInValue:
        throw PlatformError(QStringLiteral("无法写入文件 %1：值中不能有换行。").arg(DisplayPath(fileName_)));
    }
    if (values.isEmpty())
        return;
    UpdateFile(fileName_, [&](QByteArray& data) {
        IniSetKeys(data, section, values);
        return true;
    });
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::EraseSection(const QString& section) {
    UpdateFile(fileName_, [&](QByteArray& data) { return IniEraseSection(data, section); });
}

void UpdateFileBytes(const QString& fileName, const std::function<bool(QByteArray&)>& edit) {
    UpdateFile(fileName, edit);
}

bool ParseIniInteger(const QString& text, int& value) {
    const QStringView t = QStringView(text).trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (t.size() - i > 2 && t[i] == QLatin1Char('0') &&
        (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i == t.size())
        return false;
    const qint64 limit = negative ? -qint64(INT_MIN) : qint64(INT_MAX);
    qint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace kalvo
