// The INI layer over any file: the input is the file's bytes and then a series of reads, writes,
// erases, listings and changes from outside. Every read is compared with a plain model of the file
// rules; a written value must read back, a refused write must leave the file as it was, and the
// bytes outside the section that a write or an erase targets must stay as they were.
#include "fuzzsupport.h"

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QStringList>

#include <optional>
#include <vector>

using namespace kalvo;
using namespace kalvo::fuzz;

namespace {

constexpr qsizetype kMaxValue = 2047;
constexpr qsizetype kListBytes = 16384;

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b].unicode()))
        ++b;
    while (e > b && isBlank(text[e - 1].unicode()))
        --e;
    return text.mid(b, e - b);
}

// A section name as the layer looks it up: blanks at the ends dropped unless it is blanks only.
QString lookupName(const QString& name) {
    const QString t = trimBlanks(name);
    return t.isEmpty() ? name : t;
}

bool encodable(const QString& text) {
    return DecodeCp936(EncodeCp936(text)) == text;
}

// The model: the file cut into lines and sections, written independently of the layer's parser.
struct ModelLine {
    enum Kind { Other, Header, Key } kind = Other;
    qsizetype begin = 0;
    QString name;  // header name or key, blanks dropped
    QString value; // key line value, blanks dropped
};

struct Region {
    qsizetype begin = 0;
    qsizetype end = 0;
    QString name;
    bool header = false; // false for the lines before the first header
    std::vector<ModelLine> keys;
};

QByteArray trimmedBytes(const QByteArray& bytes) {
    qsizetype b = 0, e = bytes.size();
    while (b < e && (bytes[b] == ' ' || bytes[b] == '\t'))
        ++b;
    while (e > b && (bytes[e - 1] == ' ' || bytes[e - 1] == '\t'))
        --e;
    return bytes.mid(b, e - b);
}

ModelLine parseLine(const QByteArray& text, qsizetype begin) {
    ModelLine line;
    line.begin = begin;
    const QByteArray t = trimmedBytes(text);
    if (t.isEmpty() || t[0] == ';')
        return line;
    if (t[0] == '[') {
        const char* p = text.constData() + text.indexOf('[') + 1;
        const char* const end = text.constData() + text.size();
        while (p < end && *p != ']')
            p += Cp936CharLength(p, end);
        if (p == end)
            return line;
        const qsizetype open = text.indexOf('[') + 1;
        const QByteArray raw = text.mid(open, p - text.constData() - open);
        const QByteArray name = trimmedBytes(raw);
        line.kind = ModelLine::Header;
        line.name = DecodeCp936(name.isEmpty() ? raw : name);
        return line;
    }
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return line;
    line.kind = ModelLine::Key;
    line.name = DecodeCp936(trimmedBytes(t.left(eq)));
    line.value = DecodeCp936(trimmedBytes(t.mid(eq + 1)));
    return line;
}

std::vector<Region> model(const QByteArray& data) {
    std::vector<Region> regions(1);
    qsizetype p = 0;
    while (p < data.size()) {
        qsizetype e = p;
        while (e < data.size() && data[e] != '\r' && data[e] != '\n')
            ++e;
        const ModelLine line = parseLine(data.mid(p, e - p), p);
        if (e < data.size() && data[e] == '\r') {
            ++e;
            if (e < data.size() && data[e] == '\n')
                ++e;
        } else if (e < data.size()) {
            ++e; // a lone LF
        }
        if (line.kind == ModelLine::Header) {
            regions.back().end = p;
            Region r;
            r.begin = p;
            r.name = line.name;
            r.header = true;
            regions.push_back(r);
        } else if (line.kind == ModelLine::Key) {
            regions.back().keys.push_back(line);
        }
        p = e;
    }
    regions.back().end = data.size();
    return regions;
}

bool sameName(const QString& inFile, const QString& asked) {
    return encodable(asked) && QString::compare(inFile, asked, Qt::CaseInsensitive) == 0;
}

// Index of the first section of that name, or nothing.
std::optional<std::size_t> findRegion(const std::vector<Region>& regions, const QString& section) {
    const QString name = lookupName(section);
    for (std::size_t i = 1; i < regions.size(); ++i)
        if (sameName(regions[i].name, name))
            return i;
    return std::nullopt;
}

QString unquoted(const QString& v) {
    if (v.size() >= 2 && (v[0] == u'"' || v[0] == u'\'') && v.back() == v[0])
        return v.mid(1, v.size() - 2);
    return v;
}

QString cut(QString v) {
    if (v.size() > kMaxValue)
        v.truncate(v[kMaxValue - 1].isHighSurrogate() ? kMaxValue - 1 : kMaxValue);
    return v;
}

std::optional<QString> modelRead(const QByteArray& data, const QString& section, const QString& key) {
    const auto regions = model(data);
    const auto r = findRegion(regions, section);
    if (!r)
        return std::nullopt;
    const QString k = trimBlanks(key);
    for (const ModelLine& line : regions[*r].keys)
        if (sameName(line.name, k))
            return cut(unquoted(line.value));
    return std::nullopt;
}

QStringList modelList(const QByteArray& data) {
    QStringList names;
    qsizetype used = 0;
    for (const Region& r : model(data)) {
        if (!r.header || r.name.isEmpty())
            continue;
        used += EncodeCp936(r.name).size() + 1;
        if (used > kListBytes)
            break;
        names << r.name;
    }
    return names;
}

// What reading back a written value gives: the file holds its code page bytes, and a read drops the
// blanks at its ends and one pair of outer quotes, and stops at the read length.
QString readBackOf(const QString& value) {
    return cut(unquoted(trimBlanks(DecodeCp936(EncodeCp936(value)))));
}

bool mayBeRefused(const QString& section, const QString& key, const QString& value) {
    const QString k = trimBlanks(key);
    const bool badKey = k.isEmpty() || k.startsWith(u';') || k.startsWith(u'[') || k.contains(u'=') ||
                        k.contains(QChar(0)) || k.contains(u'\r') || k.contains(u'\n') || !encodable(k);
    return !IsStorableSectionName(lookupName(section)) || badKey || value.contains(u'\r') ||
           value.contains(u'\n');
}

// Bytes outside the targeted section stay: the file before it and after it are kept as they were.
void checkOnlySectionChanged(const QByteArray& before, const QByteArray& after, const QString& section) {
    const auto regions = model(before);
    const auto r = findRegion(regions, section);
    const qsizetype begin = r ? regions[*r].begin : before.size();
    const qsizetype end = r ? regions[*r].end : before.size();
    FUZZ_CHECK(after.startsWith(before.left(begin)) && after.endsWith(before.mid(end)),
               QStringLiteral("write to [%1] changed other bytes\nbefore:\n%2\nafter:\n%3")
                   .arg(section, Escaped(before), Escaped(after)));
}

struct Run {
    FuzzedDataProvider& data;
    QString path;
    IniFile ini;

    QByteArray bytes() const { return FileBytes(path); }

    // Mostly a name that is in the file, respelt, so that writes and erases hit real sections.
    QString pickSection() {
        const QStringList names = modelList(bytes());
        const auto how = data.ConsumeIntegralInRange<int>(0, 3);
        if (how == 0 || names.isEmpty())
            return PickText(data, 8);
        QString name = names[data.ConsumeIntegralInRange<qsizetype>(0, names.size() - 1)];
        if (how == 2)
            name = name.toUpper();
        if (how == 3)
            name = QStringLiteral(" ") + name + QStringLiteral("\t");
        return name;
    }
    QString pickKey() {
        if (data.ConsumeBool())
            return QStringLiteral("shuju");
        return PickText(data, 6);
    }
    QString pickValue() {
        if (data.ConsumeIntegralInRange<int>(0, 15) == 0)
            return QString(data.ConsumeIntegralInRange<int>(2000, 2100), QChar(u'v')) + PickText(data, 3);
        return PickText(data, 24);
    }

    void write() {
        const QString section = pickSection();
        std::vector<std::pair<QString, QString>> pairs;
        const int count = data.ConsumeIntegralInRange<int>(1, 3);
        for (int i = 0; i < count; ++i)
            pairs.emplace_back(pickKey(), pickValue());
        const QByteArray before = bytes();
        bool refusable = false;
        for (const auto& [k, v] : pairs)
            refusable = refusable || mayBeRefused(section, k, v);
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
        QByteArray kept;
        const QString name = lookupName(section);
        for (const Region& r : model(before))
            if (!r.header || !sameName(r.name, name))
                kept += before.mid(r.begin, r.end - r.begin);
        FUZZ_CHECK(after == kept, QStringLiteral("erasing [%1]\nbefore:\n%2\nafter:\n%3")
                                      .arg(section, Escaped(before), Escaped(after)));
        FUZZ_CHECK(!ini.SectionExists(section), QStringLiteral("[%1] still there").arg(section));
    }

    void read() {
        const QString section = pickSection();
        const QString key = pickKey();
        const QByteArray now = bytes();
        const QString got = ini.ReadString(section, key, QStringLiteral("<none>"));
        const QString expected = modelRead(now, section, key).value_or(QStringLiteral("<none>"));
        FUZZ_CHECK(got == expected, QStringLiteral("[%1] %2 read \"%3\", expected \"%4\"\nfile:\n%5")
                                        .arg(section, key, got, expected, Escaped(now)));
        int n = 0;
        const bool parsed = ParseIniInteger(got, n);
        FUZZ_CHECK(ini.ReadInteger(section, key, -7) == (parsed && got != QStringLiteral("<none>") ? n : -7),
                   QStringLiteral("ReadInteger disagrees with the text \"%1\"").arg(got));
    }

    void list() {
        const QByteArray now = bytes();
        const QStringList got = ini.ReadSections();
        const QStringList expected = modelList(now);
        FUZZ_CHECK(got == expected, QStringLiteral("listed {%1}, expected {%2}\nfile:\n%3")
                                        .arg(got.join(u'|'), expected.join(u'|'), Escaped(now)));
        qsizetype used = 0;
        for (const QString& name : got)
            used += EncodeCp936(name).size() + 1;
        FUZZ_CHECK(used <= kListBytes, QStringLiteral("listing holds %1 bytes").arg(used));
        const QString section = pickSection();
        FUZZ_CHECK(ini.SectionExists(section) == findRegion(model(now), section).has_value(),
                   QStringLiteral("SectionExists [%1]").arg(section));
    }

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
    QFile::remove(path);
    const std::string file = data.ConsumeRandomLengthString(4096);
    if (!file.empty() || data.ConsumeBool())
        PutFile(path, QByteArray(file.data(), static_cast<qsizetype>(file.size())));
    Run run{data, path, IniFile(path)};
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
