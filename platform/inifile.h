// An INI file read and written by the rules that the game's files rely on: names matched without
// regard to letter case, code page 936 text on disk, every call reading the file afresh, every write
// changing only the lines it targets and replacing the file atomically.
#pragma once

#include "platform/inibytes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace kalvo {

class IniFile {
  public:
    explicit IniFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    // Section and key names are matched without regard to letter case, with blanks (space, tab) at
    // either end dropped; a section name of blanks only is kept whole. Reads give the default when
    // the file, the section or the key is missing; a value is read up to 2047 characters.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // The values of several keys of one section, in the keys' order, from one reading of the file:
    // values that another program writes together are never read half old, half new.
    QStringList ReadStrings(const QString& section, const QStringList& keys,
                            const QString& defaultValue) const;
    // Section names in file order, as their headers spell them, as many as fit into the
    // listing of 16384 bytes (each name with its zero, and a zero that ends the list).
    QStringList ReadSections() const;
    bool SectionExists(const QString& section) const;

    // Writes throw PlatformError naming the file when it cannot be written, or when the section name,
    // the key or the value cannot be stored; the file is then unchanged. Two programs writing at once
    // both see their writes kept.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Writes several keys of one section, in order, as one replacement of the file: a reader or a
    // failure sees all of them or none.
    void WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values);
    void WriteInteger(const QString& section, const QString& key, int value);
    // Removes every section of that name, so a name that was listed twice does not come back.
    void EraseSection(const QString& section);

  private:
    QString fileName_;
};

// Reads a file of the game's own under the same folder lock as the INI writes, lets `edit` change its
// bytes (empty for a missing file) and, when edit returns true, puts the new bytes in its place
// atomically. Throws PlatformError naming the file when it cannot be read or written; the file is
// then as it was.
void UpdateFileBytes(const QString& fileName, const std::function<bool(QByteArray&)>& edit);

// Integer text as ReadInteger takes it: optional blanks and sign, decimal, or hexadecimal after "0x".
// Gives false for anything else, and for a number outside int.
bool ParseIniInteger(const QString& text, int& value);

} // namespace kalvo
