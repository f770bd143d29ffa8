/*
 * Predicts from the bytes of an INI file what reading, listing and erasing should give, as a
 * second opinion to hold the real code against. The text is split into regions, one per section
 * header, each with its byte range and its keys. The read and erase predictions look names up in
 * these regions without regard to case, after trimming blanks. The parse of the latest text is
 * kept and shared by the functions that take file bytes, so a reference to it lasts only until
 * another text is asked about.
 */
#include "inimodel.h"

#include "fuzzsupport.h"

#include "platform/encoding.h"
#include "platform/inibytes.h"

#include <utility>

namespace kalvo::fuzz::inimodel {

// Only space and tab count: U+3000 and the no-break space belong to a name, which QString::trimmed
// would not respect.
static bool isBlank(char16_t c) {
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

// A name of blanks alone stays as it is, matching parseLine, which reads the header "[ ]" as a
// section named by one space.
QString lookupName(const QString& name) {
    const QString t = trimBlanks(name);
    return t.isEmpty() ? name : t;
}

// A character the code page lacks does not survive the round trip, so the texts differ.
bool encodable(const QString& text) {
    return DecodeCp936(EncodeCp936(text)) == text;
}

// Trimming before decoding cannot split a character, because neither blank occurs as a trail byte
// in code page 936.
static QByteArray trimmedBytes(const QByteArray& bytes) {
    qsizetype b = 0, e = bytes.size();
    while (b < e && (bytes[b] == ' ' || bytes[b] == '\t'))
        ++b;
    while (e > b && (bytes[e - 1] == ' ' || bytes[e - 1] == '\t'))
        --e;
    return bytes.mid(b, e - b);
}

// A blank line, a comment, a header without its closing bracket and a line without '=' return with
// the kind untouched. parse then records nothing for them, but their bytes still count in the
// region around them.
static ModelLine parseLine(const QByteArray& text, qsizetype begin) {
    ModelLine line;
    line.begin = begin;
    const QByteArray t = trimmedBytes(text);
    if (t.isEmpty() || t[0] == ';')
        return line;
    if (t[0] == '[') {
        const char* p = text.constData() + text.indexOf('[') + 1;
        const char* const end = text.constData() + text.size();
        // The byte of ']' can also be the second half of a double-byte character, so the search
        // steps by whole characters. The test after it needs Cp936CharLength to stay within end.
        while (p < end && *p != ']')
            p += Cp936CharLength(p, end);
        if (p == end)
            return line;
        const qsizetype open = text.indexOf('[') + 1;
        const QByteArray raw = text.mid(open, p - text.constData() - open);
        const QByteArray name = trimmedBytes(raw);
        line.kind = ModelLine::Header;
        line.name = DecodeCp936(name.isEmpty() ? raw : name);
        line.nameBytes = name.isEmpty() ? raw.size() : name.size();
        return line;
    }
    // The first '=' splits the line, so "a=b=c" is key a with value "b=c". Quotes stay in the
    // value until modelRead removes them.
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return line;
    line.kind = ModelLine::Key;
    line.name = DecodeCp936(trimmedBytes(t.left(eq)));
    line.value = DecodeCp936(trimmedBytes(t.mid(eq + 1)));
    return line;
}

// Region 0 takes what stands before the first header and exists even for an empty file. Each
// further region starts at its header line, where the one before it ends. In "a=1\r\n[x]\r\nk=2"
// region 0 ends at 5 and region 1 runs from 5 to 13.
static std::vector<Region> parse(const QByteArray& data) {
    std::vector<Region> regions(1);
    qsizetype p = 0;
    while (p < data.size()) {
        qsizetype e = p;
        while (e < data.size() && data[e] != '\r' && data[e] != '\n')
            ++e;
        ModelLine line = parseLine(data.mid(p, e - p), p);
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
            r.nameBytes = line.nameBytes;
            r.header = true;
            regions.push_back(std::move(r));
        } else if (line.kind == ModelLine::Key) {
            regions.back().keys.push_back(std::move(line));
        }
        p = e;
    }
    regions.back().end = data.size();
    return regions;
}

const std::vector<Region>& model(const QByteArray& data) {
    // The checks of one operation ask about the same text several times in a row; parsing it once
    // for all of them keeps a run cheap. QByteArray compares sizes before bytes.
    static QByteArray parsedText;
    static std::vector<Region> parsed;
    // An empty first text equals the initial parsedText; without this flag it would get a list
    // lacking even region 0.
    static bool valid = false;
    if (!valid || parsedText != data) {
        parsed = parse(data);
        parsedText = data;
        valid = true;
    }
    return parsed;
}

// Case folding alone takes U+212A for k, so without the first test a name the file cannot hold
// might match a different one.
bool sameName(const QString& inFile, const QString& asked) {
    return encodable(asked) && QString::compare(inFile, asked, Qt::CaseInsensitive) == 0;
}

std::optional<std::size_t> findRegion(const std::vector<Region>& regions, const QString& section) {
    const QString name = lookupName(section);
    // A name the file cannot hold matches nothing; asked once, not once per section.
    if (!encodable(name))
        return std::nullopt;
    // Starts past region 0, which has no header. Of sections with the same name the first wins.
    for (std::size_t i = 1; i < regions.size(); ++i)
        if (QString::compare(regions[i].name, name, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

static QString unquoted(const QString& v) {
    if (v.size() >= 2 && (v[0] == u'"' || v[0] == u'\'') && v.back() == v[0])
        return v.mid(1, v.size() - 2);
    return v;
}

// The limit counts UTF-16 units. When it would fall inside a surrogate pair, the high half goes
// too and the result is one unit shorter.
static QString cut(QString v) {
    if (v.size() > kMaxValue)
        v.truncate(v[kMaxValue - 1].isHighSurrogate() ? kMaxValue - 1 : kMaxValue);
    return v;
}

// No value means the section or key is missing; a key with nothing after '=' gives an empty
// string. Only the first matching section is searched, even if a later one of that name holds the
// key.
std::optional<QString> modelRead(const QByteArray& data, const QString& section, const QString& key) {
    const auto& regions = model(data);
    const auto r = findRegion(regions, section);
    if (!r)
        return std::nullopt;
    const QString k = trimBlanks(key);
    if (!encodable(k))
        return std::nullopt;
    for (const ModelLine& line : regions[*r].keys)
        if (QString::compare(line.name, k, Qt::CaseInsensitive) == 0)
            return cut(unquoted(line.value));
    return std::nullopt;
}

// The listing counts the bytes of each name as the file holds them, with its zero, and the zero
// that ends the list; a name of bytes outside the code page decodes to other characters but keeps
// its length in bytes.
QStringList modelList(const QByteArray& data, qsizetype* bytesUsed) {
    QStringList names;
    qsizetype used = 1; // the zero that ends the list
    for (const Region& r : model(data)) {
        if (!r.header || r.name.isEmpty())
            continue;
        // Stops at the first name that does not fit, even if a shorter one follows. Names of 2 and
        // 1 bytes take used from 1 to 4 to 6.
        if (used + r.nameBytes + 1 > kListBytes)
            break;
        used += r.nameBytes + 1;
        names << r.name;
    }
    if (bytesUsed)
        *bytesUsed = used;
    return names;
}

// Drops every region of that name, unlike a read, which uses the first, and keeps the rest byte
// for byte.
QByteArray modelErase(const QByteArray& data, const QString& section) {
    QByteArray kept;
    const QString name = lookupName(section);
    const bool findable = encodable(name);
    for (const Region& r : model(data))
        if (!r.header || !findable || QString::compare(r.name, name, Qt::CaseInsensitive) != 0)
            kept += data.mid(r.begin, r.end - r.begin);
    return kept;
}

// Follows the value through the file: encoding may replace characters, then blanks go before
// quotes, so blanks inside quotes survive.
QString readBackOf(const QString& value) {
    return cut(unquoted(trimBlanks(DecodeCp936(EncodeCp936(value)))));
}

// The key tests mirror parseLine: a leading ';' would read back as a comment, a leading '[' as a
// header, and "a=b" as key a. An unencodable value is not refused; readBackOf tells what becomes
// of it.
bool refusedWrite(const QString& section, const QString& key, const QString& value) {
    const QString k = trimBlanks(key);
    const bool badKey = k.isEmpty() || k.startsWith(u';') || k.startsWith(u'[') || k.contains(u'=') ||
                        k.contains(QChar(0)) || k.contains(u'\r') || k.contains(u'\n') || !encodable(k);
    return !IsStorableSectionName(lookupName(section)) || badKey || value.contains(u'\r') ||
           value.contains(u'\n');
}

void checkOnlySectionChanged(const QByteArray& before, const QByteArray& after, const QString& section) {
    const auto& regions = model(before);
    const auto r = findRegion(regions, section);
    // For an absent section both bounds are the old size, so the whole old text must remain as the
    // start and new bytes may only follow it.
    const qsizetype begin = r ? regions[*r].begin : before.size();
    const qsizetype end = r ? regions[*r].end : before.size();
    FUZZ_CHECK(after.startsWith(before.left(begin)) && after.endsWith(before.mid(end)),
               QStringLiteral("write to [%1] changed other bytes\nbefore:\n%2\nafter:\n%3")
                   .arg(section, Escaped(before), Escaped(after)));
}

} // namespace kalvo::fuzz::inimodel
