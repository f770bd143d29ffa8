// An INI file read and written by the rules that the game's files rely on: names matched without
// regard to letter case, code page 936 text on disk, every call reading the file afresh, every write
// changing only the lines it targets and replacing the file atomically.
#pragma once

#include <QString>
#include <QStringList>

namespace kalvo {

class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    // Reads give the default when the file, the section or the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // Section names in file order, as their headers spell them, within 16384 bytes of names.
    QStringList ReadSections() const;
    bool SectionExists(const QString& section) const;

    // Writes throw PlatformError naming the file when it cannot be written; the file is then unchanged.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void EraseSection(const QString& section);

private:
    QString fileName_;
};

// Integer text as ReadInteger takes it: optional blanks and sign, decimal, or hexadecimal after "0x".
// Gives false for anything else.
bool ParseIniInteger(const QString& text, int& value);

} // namespace kalvo
