// Integer texts of the INI files ("bianhao", "fangxian"): the parser against a plain reading of its
// rule, every int written and read back through a file, and any value text read as an integer.
#include "fuzzsupport.h"

#include "platform/inifile.h"

#include <QFile>

#include <climits>
#include <optional>

using namespace kalvo;
using namespace kalvo::fuzz;

namespace {

// The rule: blanks around, an optional sign, then decimal digits or "0x" and hexadecimal digits,
// within int. Built on 128-bit arithmetic so that it cannot overflow itself.
std::optional<int> reference(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    int base = 10;
    if (t.size() - i > 2 && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == t.size())
        return std::nullopt;
    __int128 magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > (__int128(1) << 40))
            return std::nullopt;
    }
    const __int128 value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

QString pickIntegerText(FuzzedDataProvider& data) {
    if (data.ConsumeBool())
        return PickText(data, 16);
    static const char16_t chars[] = u"0123456789abcdefABCDEFxX+- \t\u3000";
    QString text;
    const int length = data.ConsumeIntegralInRange<int>(0, 14);
    for (int i = 0; i < length; ++i)
        text += QChar(chars[data.ConsumeIntegralInRange<int>(0, 28)]);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const QString text = pickIntegerText(data);
    int value = 12345;
    const bool parsed = ParseIniInteger(text, value);
    const std::optional<int> expected = reference(text);
    FUZZ_CHECK(parsed == expected.has_value() && (!parsed || value == *expected),
               QStringLiteral("\"%1\" parsed %2 as %3").arg(text).arg(parsed).arg(value));

    const int number = data.ConsumeIntegral<int>();
    int back = 0;
    FUZZ_CHECK(ParseIniInteger(QString::number(number), back) && back == number, QString::number(number));

    // Through a file: what WriteInteger stores reads back; a value line of any text reads as the parser says.
    const QString path = ScratchFolder() + QStringLiteral("zuvo.ini");
    QFile::remove(path);
    IniFile file(path);
    file.WriteInteger(QStringLiteral("game"), QStringLiteral("bianhao"), number);
    FUZZ_CHECK(file.ReadInteger(QStringLiteral("game"), QStringLiteral("bianhao"), 0) == number,
               QString::number(number));
    const QString line =
        data.ConsumeBool() ? text : QString::fromUtf8(data.ConsumeRemainingBytesAsString().c_str());
    if (!line.contains(u'\r') && !line.contains(u'\n')) {
        file.WriteString(QStringLiteral("game"), QStringLiteral("bianhao"), line);
        int fromText = 0;
        const QString stored = file.ReadString(QStringLiteral("game"), QStringLiteral("bianhao"), QString());
        const int read = file.ReadInteger(QStringLiteral("game"), QStringLiteral("bianhao"), -99);
        FUZZ_CHECK(read == (ParseIniInteger(stored, fromText) ? fromText : -99),
                   QStringLiteral("\"%1\"").arg(line));
    }
    return 0;
}
