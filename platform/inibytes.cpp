// INI text worked on as raw byte lines. Only names are decoded, to match them; a write splices its
// lines into the bytes it was given, so comments, odd lines and line ends elsewhere survive untouched.
#include "platform/inibytes.h"

#include "platform/encoding.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace kalvo {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

// A section name as lookups and writes use it: blanks at either end dropped, except in a name of
// blanks only, which is kept whole so that it stays a name of its own.
QString SectionName(const QString& text) {
    const QString trimmed = TrimBlanks(text);
    return trimmed.isEmpty() ? text : trimmed;
}

struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
};

enum class LineKind { Other, Header, Key };

// One line of the file: its text is [begin, end), its line break [end, next).
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    LineKind kind = LineKind::Other;
    Span name;  // the section name of a header, the key of a key line; blanks dropped
    Span value; // the value of a key line; blanks dropped
};

Span TrimmedSpan(const QByteArray& data, qsizetype begin, qsizetype end) {
    const char* d = data.constData();
    while (begin < end && IsBlank(d[begin]))
        ++begin;
    while (end > begin && IsBlank(d[end - 1]))
        --end;
    return {begin, end};
}

// Splitting and classifying work on bytes. That is safe for code page 936: line breaks, blanks, "=",
// ";" and quotes never occur inside a multi-byte character. Only "]" can be the second byte of one,
// so the end of a header is found character by character.
void ClassifyLine(const QByteArray& data, Line& line) {
    const char* d = data.constData();
    qsizetype p = line.begin;
    while (p < line.end && IsBlank(d[p]))
        ++p;
    if (p == line.end || d[p] == ';')
        return;
    if (d[p] == '[') {
        const char* const end = d + line.end;
        for (const char* c = d + p + 1; c < end; c += Cp936CharLength(c, end)) {
            if (*c == ']') {
                line.kind = LineKind::Header;
                line.name = TrimmedSpan(data, p + 1, c - d);
                if (line.name.size() == 0)
                    line.name = {p + 1, c - d}; // a name of blanks only keeps its blanks
                return;
            }
        }
        return; // an unclosed header is an odd line, and never a key
    }
    if (const void* eq = std::memchr(d + p, '=', static_cast<size_t>(line.end - p))) {
        const qsizetype q = static_cast<const char*>(eq) - d;
        line.kind = LineKind::Key;
        line.name = TrimmedSpan(data, p, q);
        line.value = TrimmedSpan(data, q + 1, line.end);
    }
}

// Position of the first `c` at or after `from`, or `size`.
qsizetype NextByte(const QByteArray& data, qsizetype from, char c) {
    const void* found = std::memchr(data.constData() + from, c, static_cast<size_t>(data.size() - from));
    return found ? static_cast<const char*>(found) - data.constData() : data.size();
}

// Calls visit(line) for each line in turn until it returns false. CR LF, a lone CR and a lone LF all
// end a line, as files edited by hand on any system have them. The next CR and LF are remembered, so
// a file of lone CRs costs no more than one of CR LFs.
template <class Visit> void ForEachLine(const QByteArray& data, Visit&& visit) {
    const char* d = data.constData();
    const qsizetype size = data.size();
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
    for (qsizetype p = 0; p < size;) {
        if (nextCr < p)
            nextCr = NextByte(data, p, '\r');
        if (nextLf < p)
            nextLf = NextByte(data, p, '\n');
        Line line;
        line.begin = p;
        line.end = std::min(nextCr, nextLf);
        p = line.end;
        if (p < size && d[p] == '\r')
            ++p;
        if (p < size && d[p] == '\n')
            ++p; // after a CR this is the LF of CR LF; otherwise a lone LF
        line.next = p;
        ClassifyLine(data, line);
        if (!visit(std::as_const(line)))
            return;
    }
}

// Matches names in the file against one name, letter case aside. The name is encoded once and the
// two are compared character by character: characters with the same bytes are equal, ASCII letters
// are folded directly, and only characters whose bytes differ are decoded to compare them. So the
// usual search through a list of saves decodes almost nothing.
class NameMatcher {
  public:
    explicit NameMatcher(const QString& name) : bytes_(EncodeCp936(name)) {
        // A name the file cannot hold (a lone surrogate) is in no file; its stand-in "?" must not match.
        encodable_ = DecodeCp936(bytes_) == name;
    }

    bool matches(const QByteArray& data, Span span) const {
        if (!encodable_)
            return false;
        const char* a = data.constData() + span.begin;
        const char* const aEnd = a + span.size();
        const char* b = bytes_.constData();
        const char* const bEnd = b + bytes_.size();
        while (a < aEnd && b < bEnd) {
            const qsizetype aLength = Cp936CharLength(a, aEnd);
            const qsizetype bLength = Cp936CharLength(b, bEnd);
            if (aLength != bLength || std::memcmp(a, b, static_cast<size_t>(aLength)) != 0) {
                const auto ca = static_cast<unsigned char>(*a);
                const auto cb = static_cast<unsigned char>(*b);
                if (aLength == 1 && bLength == 1 && ca < 0x80 && cb < 0x80) {
                    if (AsciiLower(ca) != AsciiLower(cb))
                        return false;
                } else if (QString::compare(DecodeCp936(a, aLength), DecodeCp936(b, bLength),
                                            Qt::CaseInsensitive) != 0) {
                    return false;
                }
            }
            a += aLength;
            b += bLength;
        }
        return a == aEnd && b == bEnd;
    }

  private:
    static unsigned char AsciiLower(unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    }

    QByteArray bytes_;
    bool encodable_ = false;
};

QString DecodeSpan(const QByteArray& data, Span span) {
    return DecodeCp936(data.constData() + span.begin, span.size());
}

// The value of the first key of that name in the first section of that name. Reading stops at the
// end of that section.
std::optional<Span> FindValue(const QByteArray& data, const NameMatcher& section, const NameMatcher& key) {
    bool inSection = false;
    std::optional<Span> value;
    ForEachLine(data, [&](const Line& line) {
        if (line.kind == LineKind::Header) {
            if (inSection)
                return false;
            inSection = section.matches(data, line.name);
        } else if (inSection && line.kind == LineKind::Key && key.matches(data, line.name)) {
            value = line.value;
            return false;
        }
        return true;
    });
    return value;
}

// A value wrapped in one pair of like quotes loses them; the blanks inside stay.
Span Unquoted(const QByteArray& data, Span value) {
    if (value.size() >= 2) {
        const char first = data[value.begin];
        if ((first == '"' || first == '\'') && data[value.end - 1] == first)
            return {value.begin + 1, value.end - 1};
    }
    return value;
}

const QByteArray kLineBreak = QByteArrayLiteral("\r\n");

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool RoundTrips(const QString& text) {
    return DecodeCp936(EncodeCp936(text)) == text;
}

// A key that a read could not find again once written: it would be taken for a comment or a header,
// split at its own "=", or spill onto a line of its own.
bool IsStorableKey(const QString& key) {
    return !key.isEmpty() && !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('[')) &&
           !key.contains(QLatin1Char('=')) && !key.contains(QChar(0)) && !HasLineBreak(key) &&
           RoundTrips(key);
}

// Sets one key in the bytes of a file: in place when the first section of that name has it, after
// the section's last key when it does not, and in a new section at the end when there is none.
void SetKey(QByteArray& data, const NameMatcher& sectionMatcher, const QString& sectionName,
            const QString& keyName, const QByteArray& valueBytes) {
    const NameMatcher keyMatcher(keyName);
    // One pass finds the first section of that name and, in it, the key or else the line that a
    // new key follows: the section's last key, or its header when it has none.
    bool inSection = false;
    std::optional<Line> anchor;
    std::optional<Line> existing;
    ForEachLine(data, [&](const Line& line) {
        if (line.kind == LineKind::Header) {
            if (inSection)
                return false;
            inSection = sectionMatcher.matches(data, line.name);
            if (inSection)
                anchor = line;
        } else if (inSection && line.kind == LineKind::Key) {
            if (keyMatcher.matches(data, line.name)) {
                existing = line;
                return false;
            }
            anchor = line;
        }
        return true;
    });
    if (existing) {
        // The key keeps the spelling it has in the file.
        const QByteArray text =
            data.mid(existing->name.begin, existing->name.size()) + '=' + valueBytes + kLineBreak;
        data.replace(existing->begin, existing->next - existing->begin, text);
    } else if (anchor) {
        // A new key follows the section's last key, ahead of the comments and blank lines that
        // close the section and usually belong to what comes next.
        QByteArray text = EncodeCp936(keyName) + '=' + valueBytes + kLineBreak;
        if (anchor->next == anchor->end)
            text.prepend(kLineBreak); // the last line of the file had no line break yet
        data.insert(anchor->next, text);
    } else {
        if (!data.isEmpty() && !data.endsWith('\r') && !data.endsWith('\n'))
            data += kLineBreak;
        data += '[' + EncodeCp936(sectionName) + ']' + kLineBreak + EncodeCp936(keyName) + '=' + valueBytes +
                kLineBreak;
    }
}

} // namespace

std::optional<QString> IniFindValue(const QByteArray& data, const QString& section, const QString& key) {
    const std::optional<Span> found =
        FindValue(data, NameMatcher(SectionName(section)), NameMatcher(TrimBlanks(key)));
    if (!found)
        return std::nullopt;
    QString value = DecodeSpan(data, Unquoted(data, *found));
    if (value.size() > IniMaxValueLength) {
        // Cutting between the halves of a surrogate pair would leave half a character behind.
        const bool splitsPair = value[IniMaxValueLength - 1].isHighSurrogate();
        value.truncate(splitsPair ? IniMaxValueLength - 1 : IniMaxValueLength);
    }
    return value;
}

QStringList IniListSections(const QByteArray& data) {
    QStringList names;
    // The zero that ends the list takes the last byte of the room.
    qsizetype used = 1;
    ForEachLine(data, [&](const Line& line) {
        // An empty name would read as the end of the list where the list is a run of zero-ended
        // names; leaving it out keeps the names after it.
        if (line.kind != LineKind::Header || line.name.size() == 0)
            return true;
        used += line.name.size() + 1;
        if (used > IniSectionListBytes)
            return false;
        names << DecodeSpan(data, line.name);
        return true;
    });
    return names;
}

bool IniHasSection(const QByteArray& data, const QString& section) {
    const NameMatcher matcher(SectionName(section));
    bool found = false;
    ForEachLine(data, [&](const Line& line) {
        found = line.kind == LineKind::Header && matcher.matches(data, line.name);
        return !found;
    });
    return found;
}

IniWriteCheck CheckIniWrite(const QString& section, const QList<std::pair<QString, QString>>& values) {
    if (!IsStorableSectionName(SectionName(section)))
        return {IniRefusal::SectionName, section};
    for (const auto& [key, value] : values) {
        if (!IsStorableKey(TrimBlanks(key)))
            return {IniRefusal::KeyName, key};
        if (HasLineBreak(value))
            return {IniRefusal::LineBreakInValue, key};
    }
    return {};
}

IniWriteCheck IniSetKeys(QByteArray& data, const QString& section,
                         const QList<std::pair<QString, QString>>& values) {
    const IniWriteCheck check = CheckIniWrite(section, values);
    if (check.refusal != IniRefusal::None)
        return check;
    const QString sectionName = SectionName(section);
    const NameMatcher sectionMatcher(sectionName);
    for (const auto& [key, value] : values)
        SetKey(data, sectionMatcher, sectionName, TrimBlanks(key), EncodeCp936(value));
    return check;
}

bool IniEraseSection(QByteArray& data, const QString& section) {
    const NameMatcher sectionMatcher(SectionName(section));
    // A section runs from its header to the next header or the end of the file.
    std::vector<Span> erased;
    qsizetype start = -1;
    ForEachLine(data, [&](const Line& line) {
        if (line.kind == LineKind::Header) {
            if (start >= 0)
                erased.push_back({start, line.begin});
            start = sectionMatcher.matches(data, line.name) ? line.begin : -1;
        }
        return true;
    });
    if (start >= 0)
        erased.push_back({start, data.size()});
    if (erased.empty())
        return false;
    QByteArray kept;
    qsizetype copied = 0;
    for (const Span& span : erased) {
        kept += QByteArrayView(data).sliced(copied, span.begin - copied);
        copied = span.end;
    }
    kept += QByteArrayView(data).sliced(copied);
    data = kept;
    return true;
}

bool IsStorableSectionName(const QString& name) {
    if (name.isEmpty() || SectionName(name) != name)
        return false;
    if (name.contains(QLatin1Char(']')) || name.contains(QChar(0)) || HasLineBreak(name))
        return false;
    const QByteArray bytes = EncodeCp936(name);
    // Listed alone it takes its bytes, its zero and the zero that ends the list.
    return bytes.size() + 2 <= IniSectionListBytes && DecodeCp936(bytes) == name;
}

} // namespace kalvo
