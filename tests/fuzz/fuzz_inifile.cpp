// The INI layer over any file: the input is the file's bytes and then a series of reads, writes,
// erases, listings and changes from outside. Every read is compared with a plain model of the file
// rules; a written value must read back, a refused write must leave the file as it was, and the
// bytes outside the section that a write or an erase targets must stay as they were.
#include "fuzzsupport.h"
#include "inimodel.h"

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QStringList>

#include <vector>

using namespace kalvo;
using namespace kalvo::fuzz;
using namespace kalvo::fuzz::inimodel;

namespace {

// Runs a series of operations on one INI file and checks each against the model. The methods share
// the input, from which each draw moves on the next, and the file at path. The model is always
// given bytes fetched through bytes(), not anything ini reports, so a mistake in ini cannot hide
// in the expected result.
struct Run {
    FuzzedDataProvider& data;
    QString path;
    IniFile ini;

    QByteArray bytes() const { return FileBytes(path); }

    // Offers the names the model lists at this moment, so the choice follows earlier writes,
    // erases and outside changes.
    QString pickSection() { return PickIniSection(data, modelList(bytes())); }

    void write() {
        const QString section = pickSection();
        std::vector<std::pair<QString, QString>> pairs;
        const int count = data.ConsumeIntegralInRange<int>(1, 3);
        for (int i = 0; i < count; ++i)
            pairs.emplace_back(PickIniKey(data), PickIniValue(data));
        const QByteArray before = bytes();
        // One pair the model refuses makes the whole batch refusable. A refusal must then leave
        // the file untouched, so a batch may not be stored halfway.
        bool refusable = false;
        for (const auto& [k, v] : pairs)
            refusable = refusable || refusedWrite(section, k, v);
        // One pair goes through WriteString, two or three through WriteStrings, so both calls are
        // exercised. Only PlatformError counts as a refusal; another exception leaves the target
        // and libFuzzer reports it as a crash.
        try {
            if (pairs.size() == 1)
                ini.WriteString(section, pairs[0].first, pairs[0].second);
            else
                ini.WriteStrings(section, QList<std::pair<QString, QString>>(pairs.begin(), pairs.end()));
        } catch (const PlatformError& e) {
            FUZZ_CHECK(refusable, QStringLiteral("write to [%1] refused: %2").arg(section, e.message()));
            FUZZ_CHECK(bytes() == before, QStringLiteral("a refused write changed the file"));
            return;
        }
        const QByteArray after = bytes();
        checkOnlySectionChanged(before, after, section);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // A later pair of the same key wins.
            bool overwritten = false;
            // Keys are compared trimmed and without regard to case. With the pairs "k"=1 and "
            // K"=2, the first is skipped and only the second must read back.
            for (std::size_t j = i + 1; j < pairs.size(); ++j)
                overwritten =
                    overwritten ||
                    trimBlanks(pairs[j].first).compare(trimBlanks(pairs[i].first), Qt::CaseInsensitive) == 0;
            if (overwritten)
                continue;
            const QString got = ini.ReadString(section, pairs[i].first, QStringLiteral("<none>"));
            FUZZ_CHECK(got == readBackOf(pairs[i].second),
                       QStringLiteral("[%1] %2 wrote \"%3\", read \"%4\"\nfile:\n%5")
                           .arg(section, pairs[i].first, pairs[i].second, got, Escaped(after)));
        }
    }

    void erase() {
        const QString section = pickSection();
        const QByteArray before = bytes();
        ini.EraseSection(section);
        const QByteArray after = bytes();
        // The whole file is compared, so a byte lost or added outside the erased section fails
        // too.
        const QByteArray kept = modelErase(before, section);
        FUZZ_CHECK(after == kept, QStringLiteral("erasing [%1]\nbefore:\n%2\nafter:\n%3")
                                      .arg(section, Escaped(before), Escaped(after)));
        FUZZ_CHECK(!ini.SectionExists(section), QStringLiteral("[%1] still there").arg(section));
    }

    void read() {
        const QString section = pickSection();
        const QString key = PickIniKey(data);
        const QByteArray now = bytes();
        const QString got = ini.ReadString(section, key, QStringLiteral("<none>"));
        // Both sides fall back to the same text, so a key missing for both compares equal and one
        // missing for only one of them shows up in the message.
        const QString expected = modelRead(now, section, key).value_or(QStringLiteral("<none>"));
        FUZZ_CHECK(got == expected, QStringLiteral("[%1] %2 read \"%3\", expected \"%4\"\nfile:\n%5")
                                        .arg(section, key, got, expected, Escaped(now)));
        int n = 0;
        const bool parsed = ParseIniInteger(got, n);
        // The default -7 must come back for a missing key or a text that is no integer. A stored
        // "0x1F" must give 31, and "abc" must give -7.
        FUZZ_CHECK(ini.ReadInteger(section, key, -7) == (parsed && got != QStringLiteral("<none>") ? n : -7),
                   QStringLiteral("ReadInteger disagrees with the text \"%1\"").arg(got));
    }

    void list() {
        const QByteArray now = bytes();
        const QStringList got = ini.ReadSections();
        const QStringList expected = modelList(now);
        // List equality covers order and repeated names as well as which names occur.
        FUZZ_CHECK(got == expected, QStringLiteral("listed {%1}, expected {%2}\nfile:\n%3")
                                        .arg(got.join(u'|'), expected.join(u'|'), Escaped(now)));
        const QString section = pickSection();
        FUZZ_CHECK(ini.SectionExists(section) == findRegion(model(now), section).has_value(),
                   QStringLiteral("SectionExists [%1]").arg(section));
    }

    // The same ini object stays in use afterwards, so nothing it kept from an earlier call may
    // stand in for the file's present state.
    void outside() {
        // Another program changes the file, or deletes it: the next call must see it.
        if (data.ConsumeIntegralInRange<int>(0, 3) == 0)
            QFile::remove(path);
        else {
            const std::string text =
                data.ConsumeBytesAsString(data.ConsumeIntegralInRange<std::size_t>(0, 512));
            PutFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const QString path = ScratchFolder() + QStringLiteral("inzuvo.ini");
    // The path is the same for every input, so a file left by the previous one would make a
    // failure impossible to reproduce from its input alone.
    QFile::remove(path);
    const std::string file = data.ConsumeRandomLengthString(4096);
    // When no bytes were drawn, one more draw decides between an empty file and no file at all, so
    // both starts are covered.
    if (!file.empty() || data.ConsumeBool())
        PutFile(path, QByteArray(file.data(), static_cast<qsizetype>(file.size())));
    Run run{data, path, IniFile(path)};
    // An exhausted provider returns the lowest value of a range, which here would be a write each
    // time, so the loop ends with the input.
    for (int op = 0; op < 24 && data.remaining_bytes() > 0; ++op) {
        switch (data.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
        case 1:
        case 2:
            run.write();
            break;
        case 3:
            run.erase();
            break;
        case 4:
        case 5:
        case 6:
            run.read();
            break;
        case 7:
        case 8:
            run.list();
            break;
        default:
            run.outside();
            break;
        }
    }
    return 0;
}
