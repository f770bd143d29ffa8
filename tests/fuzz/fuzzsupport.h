// What the fuzz targets share: a failed property that stops the run with a readable reason, a
// scratch folder on a memory file system, and texts drawn from the input that lean towards the
// characters the readers treat specially.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <QStringList>
#include <fuzzer/FuzzedDataProvider.h>

namespace kalvo::fuzz {

// Prints the failed property and aborts, which libFuzzer reports as a crash with the input saved.
[[noreturn]] void Fail(const char* file, int line, const char* condition, const QString& detail);

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::kalvo::fuzz::Fail(__FILE__, __LINE__, #condition, (detail));                                   \
    } while (false)

// A folder of this process's own, on tmpfs where there is one, removed when the process ends.
const QString& ScratchFolder();

void PutFile(const QString& path, const QByteArray& bytes);
QByteArray FileBytes(const QString& path);

// Bytes shown with escapes, for failure messages.
QString Escaped(const QByteArray& bytes);

// A text of up to maxLength characters: mostly from a small alphabet of characters that the INI
// syntax, the code pages and the parsers treat specially, sometimes any UTF-16 unit at all.
QString PickText(FuzzedDataProvider& data, int maxLength);

// INI operands. A section is mostly one of the names already in the file, respelt (other letter
// case, blanks around it), so that writes and erases hit real sections; a key is often "shuju"; a
// value now and then longer than a read returns.
QString PickIniSection(FuzzedDataProvider& data, const QStringList& names);
QString PickIniKey(FuzzedDataProvider& data);
QString PickIniValue(FuzzedDataProvider& data);

} // namespace kalvo::fuzz
