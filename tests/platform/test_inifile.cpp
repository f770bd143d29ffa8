// The INI layer: what reads give, where writes put their lines, what stays untouched, the code page
// on disk, failing writes and writes from two programs at once.
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}
void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"';
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r')
            *os << "\\r";
        else if (c == '\n')
            *os << "\\n";
        else if (b < 0x20 || b >= 0x7F)
            *os << "\\x"
                << "0123456789ABCDEF"[b >> 4] << "0123456789ABCDEF"[b & 15];
        else
            *os << c;
    }
    *os << '"';
}

namespace kalvo {
namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// File texts in the tables are written with "\n" for CR LF, the line break the game writes.
QByteArray Crlf(const char* text) {
    return QByteArray(text).replace("\n", "\r\n");
}

// Written as bytes by hand, as another editor might leave them.
QByteArray Raw(const char* text) {
    return QByteArray(text);
}

const QString kDefault = QStringLiteral("<default>");

struct Step {
    enum Kind { Read, ReadInt, Write, WriteInt, Erase, List, Exists, Outside } kind = Read;
    QString section;
    QString key;
    QString text; // Read: the expected value, or kDefault; Write: the value
    int number = 0;
    QStringList names;
    QByteArray bytes; // Outside: the file's new content, as another program writes it
};

Step MakeStep(Step::Kind kind, const QString& section = {}, const QString& key = {}, const QString& text = {},
              int number = 0) {
    Step step;
    step.kind = kind;
    step.section = section;
    step.key = key;
    step.text = text;
    step.number = number;
    return step;
}
Step Read(const QString& s, const QString& k, const QString& expected) {
    return MakeStep(Step::Read, s, k, expected);
}
Step ReadInt(const QString& s, const QString& k, int expected) {
    return MakeStep(Step::ReadInt, s, k, {}, expected);
}
Step Write(const QString& s, const QString& k, const QString& v) {
    return MakeStep(Step::Write, s, k, v);
}
Step WriteInt(const QString& s, const QString& k, int v) {
    return MakeStep(Step::WriteInt, s, k, {}, v);
}
Step Erase(const QString& s) {
    return MakeStep(Step::Erase, s);
}
Step Exists(const QString& s, bool exists) {
    return MakeStep(Step::Exists, s, {}, {}, exists ? 1 : 0);
}
Step List(const QStringList& names) {
    Step step = MakeStep(Step::List);
    step.names = names;
    return step;
}
Step Outside(const QByteArray& bytes) {
    Step step = MakeStep(Step::Outside);
    step.bytes = bytes;
    return step;
}

// The file before and after: missing, given bytes, or (after only) not looked at.
struct FileState {
    enum Kind { Missing, Bytes, Unchecked } kind;
    QByteArray bytes;
};
FileState NoFile() {
    return {FileState::Missing, {}};
}
FileState File(const QByteArray& bytes) {
    return {FileState::Bytes, bytes};
}
FileState AnyFile() {
    return {FileState::Unchecked, {}};
}

struct IniCase {
    std::string name;
    FileState before;
    std::vector<Step> steps;
    FileState after;
};

QByteArray Repeated(const QByteArray& unit, int count) {
    return unit.repeated(count);
}

// Sections named 存档0000, 存档0001, …: nine bytes each in the listing (eight of GBK text and the
// zero), so the 16384-byte limit falls after 1820 of them, not after 16384 / 7 characters.
IniCase SectionListLimitCase() {
    QByteArray file;
    QStringList listed;
    for (int i = 0; i < 1900; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(4, '0');
        file += "[\xB4\xE6\xB5\xB5" + number + "]\r\nk=1\r\n";
        if (i < 1820)
            listed << U("存档") + QString::fromLatin1(number);
    }
    return {
        "SectionListStopsAt16384Bytes", File(file), {List(listed), Read(U("存档1899"), "k", "1")}, AnyFile()};
}

// The listing's 16384 bytes hold each name with its zero and one more zero that ends the list. 2047
// names of seven bytes take 16376 bytes with their zeros; a last name of six bytes brings the names
// to 16383 and the list's own zero to 16384, so it is listed; one of seven bytes brings them to
// 16384 and leaves no room for that zero, so it is not.
IniCase SectionListBoundaryCase(const char* name, const QByteArray& last, bool listed) {
    QByteArray file;
    QStringList names;
    for (int i = 0; i < 2047; ++i) {
        const QByteArray section = "s" + QByteArray::number(i).rightJustified(6, '0');
        file += "[" + section + "]\r\n";
        names << QString::fromLatin1(section);
    }
    file += "[" + last + "]\r\nk=1\r\n";
    if (listed)
        names << DecodeCp936(last);
    return {name, File(file), {List(names)}, AnyFile()};
}

IniCase LongValueCase() {
    const QByteArray digits = Repeated("0123456789", 300);
    const QByteArray chinese = Repeated("\xB4\xE6", 3000); // 存
    const QString emoji = U("😀").repeated(1100);
    return {"ValuesReadUpTo2047Characters",
            File("[s]\r\ndigits=" + digits + "\r\nchinese=" + chinese + "\r\nemoji=" + EncodeCp936(emoji) +
                 "\r\n"),
            {Read("s", "digits", QString::fromLatin1(digits.left(2047))),
             Read("s", "chinese", U("存").repeated(2047)),
             // 2047 would split the 1024th pair; half a character is worth nothing
             Read("s", "emoji", emoji.left(2046))},
            AnyFile()};
}

std::vector<IniCase> IniCases() {
    std::vector<IniCase> cases = {
        {"LetterCaseIgnoredSpellingKept",
         File(Crlf("[Game]\nLevel=3\n")),
         {Read("gAME", "level", "3"), Write("GAME", "LEVEL", "4"), Exists("game", true),
          Exists("gam", false)},
         File(Crlf("[Game]\nLevel=4\n"))},
        // Letters that code page 936 holds in two cases fold as ASCII ones do: full-width Latin, Greek,
        // Cyrillic.
        {"NonAsciiLetterCaseIgnoredSpellingKept",
         File(EncodeCp936(U("[Ａ队]\r\nΣ=1\r\n[Дом]\r\nk=2\r\n[ω]\r\nk=3\r\n"))),
         {Read(U("ａ队"), U("σ"), "1"), Exists(U("дОМ"), true), Exists(U("Ω"), true),
          Exists(U("Ｂ队"), false), Write(U("ａ队"), U("σ"), "4"), Write(U("ДОМ"), "k", "5"), Erase(U("Ω"))},
         File(EncodeCp936(U("[Ａ队]\r\nΣ=4\r\n[Дом]\r\nk=5\r\n")))},
        {"BlanksAroundNamesAndValuesDropped",
         File(Crlf("[ Game ]\n \tLevel = 3 \t\n")),
         {Read("Game", "Level", "3"), Read(" Game\t", " Level ", "3"), List({"Game"}),
          Write("game", "level", "5")},
         File(Crlf("[ Game ]\nLevel=5\n"))},
        {"CommentsAndInlineSemicolons",
         File(Crlf("[s]\nk=v ;x\n ;c=1\n#h=2\n")),
         {Read("s", "k", "v ;x"), Read("s", ";c", kDefault), Read("s", "#h", "2")},
         AnyFile()},
        {"FirstSectionAndFirstKeyWin",
         File(Crlf("[s]\nk=1\nk=2\n[S]\nj=3\n")),
         {Read("s", "k", "1"), Read("s", "j", kDefault), List({"s", "S"}), Write("S", "k", "9"),
          Write("S", "j", "4")},
         File(Crlf("[s]\nk=9\nk=2\nj=4\n[S]\nj=3\n"))},
        {"HeaderEndsAtFirstBracket",
         File(Crlf("[a]b]\nk=1\n[s]k=1\n")),
         {Read("a", "k", "1"), Read("s", "k", kDefault), List({"a", "s"})},
         AnyFile()},
        {"LinesBeforeFirstHeaderBelongNowhere",
         File(Crlf("k=1\n[s]\nj=2\n")),
         {Read("s", "k", kDefault), Read("s", "j", "2")},
         AnyFile()},
        {"OuterPairOfLikeQuotesDropped",
         File(Crlf("[s]\na=\"x y\"\nb= ' z ' \nc=\"q'\nd=\"\ne=''\n")),
         {Read("s", "a", "x y"), Read("s", "b", " z "), Read("s", "c", "\"q'"), Read("s", "d", "\""),
          Read("s", "e", "")},
         AnyFile()},
        {"AnyLineBreakEndsALine",
         File(Raw("[a]\rk=1\n[b]\r\nk=2\r[c]\n\rm=3")),
         {Read("a", "k", "1"), Read("b", "k", "2"), Read("c", "m", "3"), List({"a", "b", "c"}),
          Write("b", "k", "5"), Write("c", "n", "4")},
         File(Raw("[a]\rk=1\n[b]\r\nk=5\r\n[c]\n\rm=3\r\nn=4\r\n"))},
        {"NewKeyAfterLastKeyBeforeTrailingComments",
         File(Crlf(";c0\n[Sec]\n;c1\nb=1\n;c2\na=1\n;tail\n[N]\n")),
         {Write("SEC", "z", "9"), Write("sec", "b", "2")},
         File(Crlf(";c0\n[Sec]\n;c1\nb=2\n;c2\na=1\nz=9\n;tail\n[N]\n"))},
        {"NewKeyInSectionWithoutKeysFollowsHeader",
         File(Crlf("[a]\n;c\n\n[b]\n")),
         {Write("A", "k", "1")},
         File(Crlf("[a]\nk=1\n;c\n\n[b]\n"))},
        {"NewKeyAfterHeaderWithoutLineBreak",
         File(Raw("[a]")),
         {Write("a", "k", "1")},
         File(Crlf("[a]\nk=1\n"))},
        {"MissingFileCreatedInWriteOrder",
         NoFile(),
         {Write("App1", "key1", "string1"), Write("App1", "key2", "string2"),
          Write("App2", "key4", "string4")},
         File(Crlf("[App1]\nkey1=string1\nkey2=string2\n[App2]\nkey4=string4\n"))},
        {"MissingFileReadsAsEmpty",
         NoFile(),
         {Read("a", "k", kDefault), ReadInt("a", "k", 99), List({}), Exists("a", false), Erase("a")},
         NoFile()},
        {"NewSectionAtEndWithoutBlankLine",
         File(Raw("[a]\r\nk=1")),
         {Write("b", "j", "2")},
         File(Crlf("[a]\nk=1\n[b]\nj=2\n"))},
        // A last line that ends in a lone CR (or a lone LF) has ended: the new section follows it
        // directly, where writing a CR LF first would leave a blank line.
        {"NewSectionAfterALoneCrWithoutBlankLine",
         File(Raw("[a]\r\nk=1\r")),
         {Write("b", "j", "2")},
         File(Raw("[a]\r\nk=1\r[b]\r\nj=2\r\n"))},
        {"NewSectionAfterALoneLfWithoutBlankLine",
         File(Raw("[a]\nk=1\n")),
         {Write("b", "j", "2")},
         File(Raw("[a]\nk=1\n[b]\r\nj=2\r\n"))},
        {"BlankLineAlreadyAtEndStays",
         File(Crlf("[a]\nk=1\n\n")),
         {Write("b", "j", "2")},
         File(Crlf("[a]\nk=1\n\n[b]\nj=2\n"))},
        {"WriteKeepsEveryOtherByte",
         File(Raw("; head\n\n[a]\n  k = 1 \njunk line\n[b]\nx=1\n;tail")),
         {Write("a", "k", "2"), Write("b", "y", "3")},
         File(Raw("; head\n\n[a]\nk=2\r\njunk line\n[b]\nx=1\ny=3\r\n;tail"))},
        {"EraseRemovesEverySectionOfTheName",
         File(Crlf("[a]\nk=1\n;c\n\n[b]\nj=2\n[A]\nm=3\n")),
         {Erase(" A "), List({"b"}), Read("a", "k", kDefault)},
         File(Crlf("[b]\nj=2\n"))},
        {"EraseOfUnknownSectionLeavesFile", File(Raw("[b]\nj=2")), {Erase("a")}, File(Raw("[b]\nj=2"))},
        {"ByteOrderMarkIsNoPartOfTheFormat",
         File(Raw("\xEF\xBB\xBF[a]\r\nk=1\r\n[b]\r\nj=2\r\n")),
         {Read("a", "k", kDefault), Read("b", "j", "2"), List({"b"}), Write("b", "j", "3")},
         File(Raw("\xEF\xBB\xBF[a]\r\nk=1\r\n[b]\r\nj=3\r\n"))},
        {"ChineseNamesAreGbkOnDisk",
         NoFile(),
         {Write(U("存档"), "shuju", U("值")), List({U("存档")}), Read(U("存档"), "SHUJU", U("值"))},
         File(Raw("[\xB4\xE6\xB5\xB5]\r\nshuju=\xD6\xB5\r\n"))},
        {"NamesOutsideGbkUseFourByteForm",
         NoFile(),
         {Write(U("𠀀😀"), "k", U("😀")), List({U("𠀀😀")}), Read(U("𠀀😀"), "k", U("😀"))},
         File(Raw("[\x95\x32\x82\x36\x94\x39\xFC\x36]\r\nk=\x94\x39\xFC\x36\r\n"))},
        // 癩 is B0 5D and 礫 is B5 5B in GBK: a bracket byte inside a character ends nothing.
        {"BracketBytesInsideCharacters",
         NoFile(),
         {Write(U("癩礫"), "k", "1"), Write(U("癩"), "k", "2"), List({U("癩礫"), U("癩")}),
          Read(U("癩礫"), "k", "1"), Read(U("癩"), "k", "2")},
         File(Raw("[\xB0\x5D\xB5\x5B]\r\nk=1\r\n[\xB0\x5D]\r\nk=2\r\n"))},
        {"BrokenBytesDecodeToReplacementCharacters",
         File(Raw("[x\xFF]\r\nk=\x81\x30\x81\r\n[\x81]\r\nj=1\r\n[ok]\r\nv=\xA2\xE3\x80\r\n")),
         {List({U("x\uFFFD"), "ok"}), Read(U("x\uFFFD"), "k", U("\uFFFD0\uFFFD")),
          Read(U("x\uFFFD"), "j", "1"), Read("ok", "v", U("€€"))},
         AnyFile()},
        {"EveryCallReadsTheFileAfresh",
         File(Crlf("[s]\nk=1\n")),
         {Read("s", "k", "1"), Outside(Crlf("[s]\nk=2\n[t]\n")), Read("s", "k", "2"), List({"s", "t"}),
          Write("t", "j", "3")},
         File(Crlf("[s]\nk=2\n[t]\nj=3\n"))},
        {"BlanksOnlySectionNamesKeptWhole",
         File(Crlf("[ ]\nk=1\n[   ]\nk=3\n")),
         {List({" ", "   "}), Read(" ", "k", "1"), Read("   ", "k", "3"), Exists("  ", false),
          Write("  ", "k", "2"), List({" ", "   ", "  "}), Erase(" "), List({"   ", "  "})},
         File(Crlf("[   ]\nk=3\n[  ]\nk=2\n"))},
        {"IntegersReadWithHexPrefixWrittenInDecimal",
         File(Crlf("[s]\na=0x1F\nb= -5 \nc=abc\nd=\ne=0x\nf=0X10\n")),
         {ReadInt("s", "a", 31), ReadInt("s", "b", -5), ReadInt("s", "c", 99), ReadInt("s", "d", 99),
          ReadInt("s", "e", 99), ReadInt("s", "f", 16), WriteInt("s", "a", -12), ReadInt("s", "A", -12)},
         File(Crlf("[s]\na=-12\nb= -5 \nc=abc\nd=\ne=0x\nf=0X10\n"))},
    };
    cases.push_back(LongValueCase());
    cases.push_back(SectionListLimitCase());
    cases.push_back(SectionListBoundaryCase("NamesOf16383BytesAllListed", "last12", true));
    cases.push_back(SectionListBoundaryCase("NamesOf16384BytesLeaveNoRoomForTheEnd", "last123", false));
    // A name counts its bytes as the file holds them, even where they are no code page 936 text: a
    // byte that begins no character decodes to U+FFFD, which would take four bytes written again.
    cases.push_back(SectionListBoundaryCase("NamesCountTheirBytesInTheFile", "abcde\xFF", true));
    return cases;
}

void PrintTo(const IniCase& c, std::ostream* os) {
    *os << c.name;
}

class IniTable : public ::testing::TestWithParam<IniCase> {
  protected:
    QTemporaryDir dir_;
};

TEST_P(IniTable, StepsGiveExpectedResultsAndBytes) {
    const IniCase& c = GetParam();
    ASSERT_TRUE(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("inzuvo.ini"));
    if (c.before.kind == FileState::Bytes)
        test::WriteBytes(path, c.before.bytes);
    IniFile ini(path);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        const Step& s = c.steps[i];
        switch (s.kind) {
        case Step::Read:
            EXPECT_EQ(ini.ReadString(s.section, s.key, kDefault), s.text);
            break;
        case Step::ReadInt:
            EXPECT_EQ(ini.ReadInteger(s.section, s.key, 99), s.number);
            break;
        case Step::Write:
            ini.WriteString(s.section, s.key, s.text);
            break;
        case Step::WriteInt:
            ini.WriteInteger(s.section, s.key, s.number);
            break;
        case Step::Erase:
            ini.EraseSection(s.section);
            break;
        case Step::List:
            EXPECT_EQ(ini.ReadSections(), s.names);
            break;
        case Step::Exists:
            EXPECT_EQ(ini.SectionExists(s.section), s.number != 0);
            break;
        case Step::Outside:
            test::WriteBytes(path, s.bytes);
            break;
        }
    }
    if (c.after.kind == FileState::Missing) {
        EXPECT_FALSE(QFileInfo::exists(path));
    } else if (c.after.kind == FileState::Bytes) {
        EXPECT_EQ(test::ReadBytes(path), c.after.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Ini, IniTable, ::testing::ValuesIn(IniCases()),
                         [](const ::testing::TestParamInfo<IniCase>& test) { return test.param.name; });

TEST(ParseIniInteger, AcceptsDecimalAndHexWithinInt) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"7", 7},
        {" -5 ", -5},
        {"+12", 12},
        {"0x1", 1},
        {"0X1f", 31},
        {"-0x10", -16},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0x7FFFFFFF", 2147483647},
        {"-0x80000000", -2147483647 - 1},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"0xg", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"- 5", std::nullopt},
        {"$10", std::nullopt},
        {"1f", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"0x80000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt}, // a full-width digit one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int value = 12345;
        EXPECT_EQ(ParseIniInteger(U(c.text), value), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(value, *c.value);
        }
    }
}

// A name is storable exactly when it comes back from the file unchanged; the others are refused
// by writes, or, when only blanks at the ends of other characters are in the way, stored under the
// trimmed name.
TEST(IsStorableSectionName, MatchesWhatTheFileGivesBack) {
    struct Case {
        QString name;
        bool storable;
    };
    const Case cases[] = {
        {"game", true},
        {U("存档 一"), true},
        {U("𠀀😀"), true},
        {"[a", true},
        {";a=b", true},
        {U("癩"), true},
        {"", false},
        {" a", false},
        {"a\t", false},
        {"   ", true},
        {"\t ", true},
        {"a]b", false},
        {"a\r\nb", false},
        {QString(QChar(0xD800)), false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        // Alone in the listing a name takes its bytes, its zero and the zero that ends the list.
        {QString(16382, QLatin1Char('x')), true},
        {QString(16383, QLatin1Char('x')), false},
        {QString(16384, QLatin1Char('x')), false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("inzuvo.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(40).toStdString());
        EXPECT_EQ(IsStorableSectionName(c.name), c.storable);
        QFile::remove(path);
        IniFile ini(path);
        const QString stored = IsStorableSectionName(c.name) ? c.name : c.name.trimmed();
        if (IsStorableSectionName(stored)) {
            ini.WriteString(c.name, QStringLiteral("k"), QStringLiteral("v"));
            EXPECT_EQ(ini.ReadSections(), QStringList{stored});
            EXPECT_EQ(ini.ReadString(c.name, QStringLiteral("k"), kDefault), QStringLiteral("v"));
        } else {
            EXPECT_THROW(ini.WriteString(c.name, QStringLiteral("k"), QStringLiteral("v")), PlatformError);
            EXPECT_FALSE(QFileInfo::exists(path));
        }
    }
}

TEST(IniWrite, RefusesKeysAndValuesThatWouldBreakTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("inzuvo.ini"));
    test::WriteBytes(path, Crlf("[s]\nk=1\n"));
    IniFile ini(path);
    for (const QString& key : {QString(), QStringLiteral(";k"), QStringLiteral("[k]"), QStringLiteral("a=b"),
                               QStringLiteral("a\nb")}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_THROW(ini.WriteString(QStringLiteral("s"), key, QStringLiteral("1")), PlatformError);
    }
    EXPECT_THROW(ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("1\r[x]")),
                 PlatformError);
    EXPECT_EQ(test::ReadBytes(path), Crlf("[s]\nk=1\n"));
}

// Several keys of one section in one replacement: placed as single writes would place them, or,
// when one of them cannot be stored, none of them.
TEST(IniWrite, SeveralKeysAtOnceAllOrNone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("inzuvo.ini"));
    test::WriteBytes(path, Crlf(";c\n[t]\nx=0\n"));
    IniFile ini(path);
    ini.WriteStrings(QStringLiteral("s"), {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    EXPECT_EQ(test::ReadBytes(path), Crlf(";c\n[t]\nx=0\n[s]\na=1\nb=2\nc=3\n"));
    ini.WriteStrings(QStringLiteral("S"), {{"B", "9"}, {"d", "4"}});
    EXPECT_EQ(test::ReadBytes(path), Crlf(";c\n[t]\nx=0\n[s]\na=1\nb=9\nc=3\nd=4\n"));
    EXPECT_THROW(ini.WriteStrings(QStringLiteral("s"), {{"a", "5"}, {"=", "6"}}), PlatformError);
    EXPECT_THROW(ini.WriteStrings(QStringLiteral("s"), {{"a", "5"}, {"b", "6\n"}}), PlatformError);
    EXPECT_EQ(test::ReadBytes(path), Crlf(";c\n[t]\nx=0\n[s]\na=1\nb=9\nc=3\nd=4\n"));
}

TEST(IniWrite, IntoMissingFolderFailsNamingTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gone/inzuvo.ini"));
    IniFile ini(path);
    try {
        ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("1"));
        FAIL() << "the write succeeded";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.message(), U("无法写入文件 ") + QDir::toNativeSeparators(path) + U("。"));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

TEST(IniWrite, InReadOnlyFolderFailsAndLeavesFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("inzuvo.ini"));
    const QByteArray before = Crlf("[s]\nk=1\n");
    test::WriteBytes(path, before);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool stillWritable = ::access(QFile::encodeName(dir.path()).constData(), W_OK) == 0;
    if (stillWritable) {
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "a read-only folder is still writable for this user (root)";
    }
    IniFile ini(path);
    try {
        ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2"));
        ADD_FAILURE() << "the write succeeded";
    } catch (const PlatformError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
    }
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("inzuvo.ini")});
}

// Two programs saving at once: each write reads the file afresh and replaces it, so without the lock
// one program's replacement would drop the sections the other had just added.
TEST(IniWrite, TwoProcessesWritingAtOnceLoseNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("inzuvo.ini"));
    constexpr int kEach = 200;
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                IniFile ini(path);
                for (int i = 0; i < kEach; ++i)
                    ini.WriteString(QStringLiteral("w%1-%2").arg(writer).arg(i), QStringLiteral("k"),
                                    QString::number(i));
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QStringList sections = IniFile(path).ReadSections();
    QStringList missing;
    for (int writer = 0; writer < 2; ++writer)
        for (int i = 0; i < kEach; ++i)
            if (!sections.contains(QStringLiteral("w%1-%2").arg(writer).arg(i)))
                missing << QStringLiteral("w%1-%2").arg(writer).arg(i);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " sections lost, first "
                                   << missing.first().toStdString();
    EXPECT_EQ(sections.size(), 2 * kEach);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("inzuvo.ini")});
}

// Whatever name the player types comes back. The only characters lost are two dozen private-use
// code points that neither code page 936 nor GB18030 maps; they cannot be typed as text anyway.
TEST(Cp936, EveryCharacterOutsidePrivateUseRoundTrips) {
    int lost = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0xE000 && c <= 0xF8FF))
            continue;
        const QString text = QString::fromUcs4(&c, 1);
        if (DecodeCp936(EncodeCp936(text)) != text && ++lost <= 5)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " is lost";
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(EncodeCp936(U("€")), QByteArray("\x80"));
    EXPECT_EQ(EncodeCp936(QString(QChar(0xDC00))), QByteArray("?"));
}

// The second byte of a two-byte character is 0x40 to 0x7E or 0x80 to 0xFE, after a first byte of 0x81
// to 0xFE; 0x7F (DEL) never is one, nor 0xFF. A byte that cannot follow stays a character of its own,
// so a broken first byte takes nothing with it. Each row: the bytes, the length of the first
// character, and (where the code page assigns it) what the bytes decode to.
TEST(Cp936, TheSecondByteOfATwoByteCharacterAtItsBounds) {
    struct Row {
        const char* bytes;
        qsizetype length;
        std::u16string text; // empty: not looked at
    };
    const Row rows[] = {
        {"\x81\x3F", 1, u"\uFFFD?"},    {"\x81\x40", 2, u"\u4E02"},  {"\x81\x7E", 2, u"\u4E8A"},
        {"\x81\x7F", 1, u"\uFFFD\x7F"}, {"\x81\x80", 2, u"\u4E90"},  {"\x81\xFE", 2, u"\u4FA2"},
        {"\x81\xFF", 1, u""},           {"\xFE\x40", 2, u"\uFA0C"},  {"\xFE\x7F", 1, u"\uFFFD\x7F"},
        {"\xFF\x40", 1, u""},           {"\x80\x40", 1, u"\u20AC@"}, {"\x81", 1, u"\uFFFD"},
    };
    for (const Row& row : rows) {
        const QByteArray bytes(row.bytes);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        EXPECT_EQ(Cp936CharLength(bytes.constData(), bytes.constEnd()), row.length);
        if (!row.text.empty()) {
            EXPECT_EQ(DecodeCp936(bytes), QString::fromStdU16String(row.text));
        }
    }
}

// Decoding stays inside the bytes it is given and ends each broken sequence in one replacement
// character; the INI reader must survive any file.
TEST(Cp936, ArbitraryBytesDecodeAndParseSafely) {
    std::mt19937 random(936);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 64);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("junk.ini"));
    // Bytes that the file format gives meaning to, so that junk also forms headers and keys.
    const char special[] = "[]=;\r\n \t\x81\x30\xB0";
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        const int n = length(random);
        for (int i = 0; i < n; ++i)
            bytes += byte(random) < 96 ? special[byte(random) % (sizeof special - 1)]
                                       : static_cast<char>(byte(random));
        // Decode a copy without its terminating zero, so reading past the end would be noticed by
        // sanitizers.
        const std::vector<char> exact(bytes.begin(), bytes.end());
        const QString text = DecodeCp936(exact.data(), static_cast<qsizetype>(exact.size()));
        EXPECT_LE(text.size(), bytes.size());
        for (qsizetype p = 0; p < bytes.size(); p += Cp936CharLength(bytes.constData() + p, bytes.constEnd()))
            ASSERT_LE(p + Cp936CharLength(bytes.constData() + p, bytes.constEnd()), bytes.size());
        test::WriteBytes(path, bytes);
        IniFile ini(path);
        for (const QString& section : ini.ReadSections())
            ini.ReadString(section, QStringLiteral("k"), QString());
        if (round % 50 != 0)
            continue; // a write costs a flush to disk; a few of the rounds find the same faults
        ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("v"))
            << ::testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace kalvo
