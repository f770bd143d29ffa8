// The INI byte rules in memory, without files, so that millions of runs take minutes: the input is
// the file's bytes and then a series of reads, key settings, erases, listings, section lookups and
// replacements of the whole text. Each result is compared with the same plain model the file target
// uses; a set value must read back, a write is refused exactly when the model refuses it and then
// changes nothing, and bytes outside the targeted section stay as they were. Runs of many headers
// bring the listing to its limit, which a file of a few kilobytes never reaches.
#include "fuzzsupport.h"
#include "inimodel.h"

#include "platform/encoding.h"
#include "platform/inibytes.h"

#include <QStringList>

#include <algorithm>
#include <vector>

using namespace kalvo;
using namespace kalvo::fuzz;
using namespace kalvo::fuzz::inimodel;

namespace {

struct Run {
    FuzzedDataProvider& data;
    QByteArray bytes;
    QByteArray listedFrom; // the text that `listed` was modelled from
    QStringList listed;

    // The model's listing of the text now, modelled again only when the text changed.
    const QStringList& names() {
        if (listed.isEmpty() || listedFrom != bytes) {
            listed = modelList(bytes);
            listedFrom = bytes;
        }
        return listed;
    }

    QString pickSection() { return PickIniSection(data, this->names()); }

    void set() {
        const QString section = pickSection();
        QList<std::pair<QString, QString>> pairs;
        const int count = data.ConsumeIntegralInRange<int>(1, 3);
        for (int i = 0; i < count; ++i)
            pairs.emplace_back(PickIniKey(data), PickIniValue(data));
        bool refused = false;
        for (const auto& [k, v] : pairs)
            refused = refused || refusedWrite(section, k, v);
        const QByteArray before = bytes;
        const IniWriteCheck check = IniSetKeys(bytes, section, pairs);
        FUZZ_CHECK((check.refusal != IniRefusal::None) == refused,
                   QStringLiteral("write to [%1] refused: %2, model: %3")
                       .arg(section)
                       .arg(static_cast<int>(check.refusal))
                       .arg(refused));
        if (refused) {
            FUZZ_CHECK(bytes == before, QStringLiteral("a refused write changed the text"));
            return;
        }
        checkOnlySectionChanged(before, bytes, section);
        FUZZ_CHECK(IniHasSection(bytes, section), QStringLiteral("[%1] missing after a write").arg(section));
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            // A later pair of the same key wins.
            bool overwritten = false;
            for (qsizetype j = i + 1; j < pairs.size(); ++j)
                overwritten =
                    overwritten ||
                    trimBlanks(pairs[j].first).compare(trimBlanks(pairs[i].first), Qt::CaseInsensitive) == 0;
            if (overwritten)
                continue;
            const QString got =
                IniFindValue(bytes, section, pairs[i].first).value_or(QStringLiteral("<none>"));
            FUZZ_CHECK(got == readBackOf(pairs[i].second),
                       QStringLiteral("[%1] %2 wrote \"%3\", read \"%4\"\ntext:\n%5")
                           .arg(section, pairs[i].first, pairs[i].second, got, Escaped(bytes)));
        }
    }

    void erase() {
        const QString section = pickSection();
        const QByteArray before = bytes;
        const bool erased = IniEraseSection(bytes, section);
        const QByteArray kept = modelErase(before, section);
        FUZZ_CHECK(bytes == kept, QStringLiteral("erasing [%1]\nbefore:\n%2\nafter:\n%3")
                                      .arg(section, Escaped(before), Escaped(bytes)));
        FUZZ_CHECK(erased == (kept != before),
                   QStringLiteral("erasing [%1] said %2").arg(section).arg(erased));
        FUZZ_CHECK(!IniHasSection(bytes, section), QStringLiteral("[%1] still there").arg(section));
    }

    void read() {
        const QString section = pickSection();
        const QString key = PickIniKey(data);
        const std::optional<QString> got = IniFindValue(bytes, section, key);
        const std::optional<QString> expected = modelRead(bytes, section, key);
        FUZZ_CHECK(got == expected, QStringLiteral("[%1] %2 read \"%3\", expected \"%4\"\ntext:\n%5")
                                        .arg(section, key, got.value_or(QStringLiteral("<none>")),
                                             expected.value_or(QStringLiteral("<none>")), Escaped(bytes)));
    }

    void list() {
        const QStringList got = IniListSections(bytes);
        const QStringList expected = names();
        FUZZ_CHECK(got == expected, QStringLiteral("listed %1 names {%2}, expected %3\ntext:\n%4")
                                        .arg(got.size())
                                        .arg(got.join(u'|').right(200))
                                        .arg(expected.size())
                                        .arg(Escaped(bytes.right(400))));
        const QString section = pickSection();
        FUZZ_CHECK(IniHasSection(bytes, section) == findRegion(model(bytes), section).has_value(),
                   QStringLiteral("IniHasSection [%1]").arg(section));
    }

    void replace() {
        const std::string text = data.ConsumeBytesAsString(data.ConsumeIntegralInRange<std::size_t>(0, 512));
        bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }

    // Headers of one name, as a saves file of thousands of games has them, just enough of them to
    // bring the listing to its limit. Long names reach it with few lines, short ones with thousands.
    void grow() {
        QByteArray name =
            EncodeCp936(PickText(data, 4)) +
            QByteArray(data.ConsumeIntegralInRange<int>(0, 3000), data.ConsumeBool() ? 'x' : ' ');
        name.replace('\r', 'r').replace('\n', 'n').replace(']', '}');
        const qsizetype atLimit = kListBytes / (name.size() + 1);
        const qsizetype count = std::max<qsizetype>(1, atLimit + data.ConsumeIntegralInRange<int>(-3, 3));
        const QByteArray header = "[" + name + "]\r\n";
        bytes.reserve(bytes.size() + header.size() * count);
        for (qsizetype i = 0; i < count; ++i)
            bytes += header;
        if (data.ConsumeBool())
            bytes += "[" + EncodeCp936(PickText(data, 8)) + "]\r\nk=1\r\n";
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::string file = data.ConsumeRandomLengthString(4096);
    Run run{data, QByteArray(file.data(), static_cast<qsizetype>(file.size())), {}, {}};
    for (int op = 0; op < 24 && data.remaining_bytes() > 0; ++op) {
        switch (data.ConsumeIntegralInRange<int>(0, 15)) {
        case 0:
        case 1:
        case 2:
        case 3:
            run.set();
            break;
        case 4:
        case 5:
            run.erase();
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            run.read();
            break;
        case 10:
        case 11:
        case 12:
            run.list();
            break;
        case 13:
        case 14:
            run.replace();
            break;
        default:
            // Only a run's first operation grows the text: a text at the listing's limit is
            // thousands of lines that every later operation reads, and one run in sixteen
            // starting so covers the limit without making every other run pay for it.
            if (op == 0)
                run.grow();
            else
                run.list();
            break;
        }
    }
    return 0;
}
