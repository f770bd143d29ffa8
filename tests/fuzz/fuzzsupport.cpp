/*
 * Draws INI sections, keys, values and free text from the fuzzer's bytes, and provides the files
 * and the failure exit the targets need. PickText is the base: the three INI pickers fall back on
 * it or append its text to their own. The scratch folder is made on the first request and its path
 * is kept in a function static for later calls. A file or folder that cannot be prepared aborts
 * directly, while a broken property goes through Fail.
 */
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kalvo::fuzz {

void Fail(const char* file, int line, const char* condition, const QString& detail) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n%s\n", file, line, condition, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

namespace {

QString& scratch() {
    static QString folder;
    return folder;
}

void removeScratch() {
    if (!scratch().isEmpty())
        QDir(scratch()).removeRecursively();
}

} // namespace

const QString& ScratchFolder() {
    if (scratch().isEmpty()) {
        // Thousands of files are written each second: a memory file system spares the disk.
        QByteArray base = QDir(QStringLiteral("/dev/shm")).exists() ? QByteArrayLiteral("/dev/shm")
                                                                    : QDir::tempPath().toLocal8Bit();
        // mkdtemp overwrites the six X in place, so the pattern must be writable, and the final
        // path is read back from it.
        std::string pattern = base.toStdString() + "/kalvo-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        scratch() = QString::fromLocal8Bit(pattern.c_str()) + QLatin1Char('/');
        // Registered after scratch() has built its static string, so the handler runs before that
        // string is destroyed.
        std::atexit(removeScratch);
    }
    return scratch();
}

void PutFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Escaped(const QByteArray& bytes) {
    QString out;
    for (char c : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xD6 would not print as \xd6.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == '\n')
            out += QStringLiteral("\\n\n");
        else if (b < 0x20 || b >= 0x7F)
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(c);
    }
    return out;
}

QString PickText(FuzzedDataProvider& data, int maxLength) {
    static const char16_t alphabet[] = {
        u'a',  u'B',  u'k', u's', u'1', u'9', u'0',      u'-',      u'x',      u'$',    u' ',
        u' ',  u'\t', u'=', u';', u'[', u']', u'"',      u'\'',     u'\r',     u'\n',   u'\0',
        u'中', u'文', u'é', u'Ä', u'ä', u'ſ', u'\u212A', u'\u3000', u'\uFFFD', u'\xA0',
    };
    const int length = data.ConsumeIntegralInRange<int>(0, maxLength);
    QString text;
    // An exhausted input yields zeros, which would pad the text with 'a'; stopping leaves it
    // shorter instead.
    for (int i = 0; i < length && data.remaining_bytes() > 0; ++i) {
        const auto pick = data.ConsumeIntegral<std::uint8_t>();
        // The alphabet has 32 entries, so pick 44 gives entry 12, the tab.
        if (pick < 200) {
            text += QChar(alphabet[pick % std::size(alphabet)]);
        } else if (pick < 220) {
            // One step adds two UTF-16 units here, so a text can reach twice maxLength units.
            text += QString::fromUtf16(u"\U0001F600"); // outside code page 936: GB18030's four bytes
        } else {
            text += QChar(data.ConsumeIntegral<char16_t>()); // anything, lone surrogates included
        }
    }
    return text;
}

QString PickIniSection(FuzzedDataProvider& data, const QStringList& names) {
    const auto how = data.ConsumeIntegralInRange<int>(0, 3);
    // An empty list must leave here, since the draw below would get an upper bound of -1.
    if (how == 0 || names.isEmpty())
        return PickText(data, 8);
    QString name = names[data.ConsumeIntegralInRange<qsizetype>(0, names.size() - 1)];
    if (how == 2)
        name = name.toUpper();
    if (how == 3)
        name = QStringLiteral(" ") + name + QStringLiteral("\t");
    return name;
}

QString PickIniKey(FuzzedDataProvider& data) {
    if (data.ConsumeBool())
        return QStringLiteral("shuju");
    return PickText(data, 6);
}

QString PickIniValue(FuzzedDataProvider& data) {
    // One value in sixteen or so is long. An exhausted input also draws 0 and gives 2000 letters.
    if (data.ConsumeIntegralInRange<int>(0, 15) == 0)
        return QString(data.ConsumeIntegralInRange<int>(2000, 2100), QChar(u'v')) + PickText(data, 3);
    return PickText(data, 24);
}

} // namespace kalvo::fuzz
