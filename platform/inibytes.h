// The rules of INI text over the bytes of a file in memory: finding a value, listing and finding
// sections, setting keys and erasing a section. The file layer reads the bytes, applies one of these
// and writes the result back; nothing here touches a file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace kalvo {

// The longest value a read gives, and the room for the listing of section names: the buffers that
// the game's forms have always read through, which files written elsewhere were sized for. The
// listing holds each name with its terminating zero and one more zero that ends the list.
inline constexpr qsizetype IniMaxValueLength = 2047;
inline constexpr qsizetype IniSectionListBytes = 16384;

// Section and key names are matched without regard to letter case, with blanks (space, tab) at
// either end dropped; a section name of blanks only is kept whole.

// The value of the first key of that name in the first section of that name, without blanks at its
// ends nor one pair of like outer quotes, up to IniMaxValueLength characters; nothing when missing.
std::optional<QString> IniFindValue(const QByteArray& data, const QString& section, const QString& key);
// Section names in file order, as their headers spell them, as many as fit into the listing.
QStringList IniListSections(const QByteArray& data);
bool IniHasSection(const QByteArray& data, const QString& section);

// Why a write cannot be stored so that it reads back: the section name, a key or a value.
enum class IniRefusal { None, SectionName, KeyName, LineBreakInValue };
struct IniWriteCheck {
    IniRefusal refusal = IniRefusal::None;
    QString offending; // the key that was refused, for KeyName
};
IniWriteCheck CheckIniWrite(const QString& section, const QList<std::pair<QString, QString>>& values);

// Sets the keys in order: in place when the first section of that name has the key, after the
// section's last key when it does not, in a new section at the end of the file when there is none.
// Lines end with CR LF; every byte outside the lines written stays. Changes nothing when the write
// is refused, and says why.
IniWriteCheck IniSetKeys(QByteArray& data, const QString& section,
                         const QList<std::pair<QString, QString>>& values);
// Removes every section of that name, header and key lines; false when there was none.
bool IniEraseSection(QByteArray& data, const QString& section);

// Whether a section written under this name lists under the same text and is found again by it. A
// header cannot hold "]" (it ends the name), line breaks, a zero, blanks at either end of a name that
// has other characters (they are dropped when reading), the empty name, characters that the file's
// code pages cannot encode, or more bytes than the listing has room for. A name of blanks only is
// kept whole, so it is storable. Writes refuse names that cannot be stored at all; callers that must
// keep the name exactly ask first.
bool IsStorableSectionName(const QString& name);

} // namespace kalvo
