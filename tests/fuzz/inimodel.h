// A plain model of the INI rules, written independently of the layer's parser, that both INI fuzz
// targets compare the layer with: the one over files and the one over bytes in memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kalvo::fuzz::inimodel {

inline constexpr qsizetype kMaxValue = 2047;
inline constexpr qsizetype kListBytes = 16384;

QString trimBlanks(const QString& text);
// A section name as the layer looks it up: blanks at the ends dropped unless it is blanks only.
QString lookupName(const QString& name);
bool encodable(const QString& text);

// The file cut into lines and sections.
struct ModelLine {
    enum Kind { Other, Header, Key } kind = Other;
    qsizetype begin = 0;
    QString name;            // header name or key, blanks dropped
    QString value;           // key line value, blanks dropped
    qsizetype nameBytes = 0; // a header name's length in the file
};

struct Region {
    qsizetype begin = 0;
    qsizetype end = 0;
    QString name;
    qsizetype nameBytes = 0;
    bool header = false; // false for the lines before the first header
    std::vector<ModelLine> keys;
};

// The lines and sections of the text. The reference holds until the next call with another text.
const std::vector<Region>& model(const QByteArray& data);
bool sameName(const QString& inFile, const QString& asked);
// Index of the first section of that name, or nothing.
std::optional<std::size_t> findRegion(const std::vector<Region>& regions, const QString& section);

std::optional<QString> modelRead(const QByteArray& data, const QString& section, const QString& key);
// The names listed, and in bytesUsed the room they take with their zeros and the list's own zero.
QStringList modelList(const QByteArray& data, qsizetype* bytesUsed = nullptr);
// The bytes that erasing the section leaves: every section of that name gone, the rest as it was.
QByteArray modelErase(const QByteArray& data, const QString& section);

// What reading back a written value gives: the file holds its code page bytes, and a read drops the
// blanks at its ends and one pair of outer quotes, and stops at the read length.
QString readBackOf(const QString& value);
// Whether the layer refuses to write this: a section name or key that could not be found again
// under the same text, or a value with a line break.
bool refusedWrite(const QString& section, const QString& key, const QString& value);

// Fails the run when bytes outside the targeted section changed.
void checkOnlySectionChanged(const QByteArray& before, const QByteArray& after, const QString& section);

} // namespace kalvo::fuzz::inimodel
