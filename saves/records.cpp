/*
 * Keeps solved games as lines of tab-separated text and works out the results per level that the
 * player sees. RecordLine and parseLine mirror each other, so a change of format belongs in both.
 * Reading collects the good entries in file order and counts the lines it cannot parse. Summarise
 * derives count, best time and average from those entries, and both the table and the best-time
 * check rest on it.
 */
#include "saves/records.h"

#include "app/stopwatch.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace kalvo {

namespace {

// The leading # is what makes ParseRecord pass over this line instead of counting it as damaged.
const QByteArray Header = "# Kalvo record: solved at, level 1-6, way, seconds, help\n";
const char* const DateFormat = "yyyy-MM-ddTHH:mm:ss";

std::optional<qint64> number(const QByteArray& text, qint64 min, qint64 max) {
    // Twelve digits fit well within qint64, so the sum cannot overflow before the range is
    // checked.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    qint64 n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

std::optional<RecordEntry> parseLine(const QByteArray& line) {
    // split keeps empty fields, so a line needs exactly four tabs, and an empty field is then
    // refused by the check of its own value.
    const QList<QByteArray> f = line.split('\t');
    if (f.size() != 5)
        return std::nullopt;
    RecordEntry e;
    e.solvedAt = QDateTime::fromString(QString::fromLatin1(f[0]), QString::fromLatin1(DateFormat));
    const auto level = number(f[1], 1, 6);
    const auto seconds = number(f[3], 0, 999'999'999);
    if (!e.solvedAt.isValid() || !level || !seconds)
        return std::nullopt;
    e.level = int(*level);
    e.seconds = *seconds;
    if (f[2] == "unique")
        e.oneSolution = true;
    else if (f[2] != "design")
        return std::nullopt;
    // The text "hint,step" meets both this test and the next and sets both flags; "step,hint"
    // meets neither and is refused below, as it is not "-" either.
    if (f[4] == "hint" || f[4] == "hint,step")
        e.hinted = true;
    if (f[4] == "step" || f[4] == "hint,step")
        e.stepped = true;
    if (!e.hinted && !e.stepped && f[4] != "-")
        return std::nullopt;
    return e;
}

} // namespace

QString RecordFileName() {
    return ProgramFolder() + QStringLiteral("kvjilu.txt");
}

QByteArray RecordLine(const RecordEntry& e) {
    QByteArray help = "-";
    if (e.hinted && e.stepped)
        help = "hint,step";
    else if (e.hinted)
        help = "hint";
    else if (e.stepped)
        help = "step";
    return e.solvedAt.toString(QString::fromLatin1(DateFormat)).toLatin1() + '\t' +
           QByteArray::number(e.level) + '\t' + (e.oneSolution ? "unique" : "design") + '\t' +
           QByteArray::number(e.seconds) + '\t' + help + '\n';
}

RecordRead ParseRecord(const QByteArray& bytes) {
    RecordRead read;
    // Text that ends in a newline yields one last empty piece, which the blank-line test drops so
    // that it is not counted as damage.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        if (const std::optional<RecordEntry> e = parseLine(line))
            read.entries.push_back(*e);
        else
            ++read.damagedLines;
    }
    return read;
}

RecordRead ReadRecord(const QString& fileName) {
    QFile file(fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        RecordRead read;
        read.unreadable = true;
        return read;
    }
    return ParseRecord(file.readAll());
}

void AppendRecord(const QString& fileName, const RecordEntry& entry) {
    UpdateFileBytes(fileName, [&](QByteArray& data) {
        if (data.isEmpty())
            data = Header;
        // A last line cut short stays a line of its own, so the new game is never glued to it.
        else if (!data.endsWith('\n'))
            data += '\n';
        data += RecordLine(entry);
        return true;
    });
}

LevelSummary Summarise(const std::vector<RecordEntry>& entries, int level) {
    LevelSummary s;
    qint64 total = 0;
    for (const RecordEntry& e : entries) {
        if (e.level != level)
            continue;
        ++s.solved;
        total += e.seconds;
        // Helped games count towards solved and the average but never set the best. The strict
        // comparison keeps the date of the game listed first when two times are equal.
        if (!e.Helped() && (!s.best || e.seconds < *s.best)) {
            s.best = e.seconds;
            s.bestDate = e.solvedAt.date();
        }
    }
    // Adding half the count rounds to the nearest second: 2 games totalling 5 seconds give (5 + 1)
    // / 2 = 3. With no games the division is skipped and the average stays 0.
    if (s.solved > 0)
        s.average = (total + s.solved / 2) / s.solved;
    return s;
}

bool IsBestTime(const std::vector<RecordEntry>& earlier, const RecordEntry& entry) {
    if (entry.Helped())
        return false;
    // The first unhelped game of a level is a best time, as there is none to beat. An entry
    // already among the earlier ones would meet its own time and never be faster.
    const LevelSummary before = Summarise(earlier, entry.level);
    return !before.best || entry.seconds < *before.best;
}

QString LevelName(int level) {
    static const char16_t* const names[] = {u"学前", u"小学", u"中学", u"大学", u"博士", u"博士后"};
    // Levels start at 1 and the array at 0; a level outside 1 to 6 gives an empty name instead of
    // an index outside the array.
    return level >= 1 && level <= 6 ? QString::fromUtf16(names[level - 1]) : QString();
}

QString RecordTable(const RecordRead& record) {
    QStringList lines{QStringLiteral("成绩记录（按等级）：")};
    if (record.unreadable)
        return QStringLiteral("成绩记录文件无法读取！");
    for (int level = 1; level <= 6; ++level) {
        const LevelSummary s = Summarise(record.entries, level);
        QString line = LevelName(level) + QStringLiteral("：");
        if (s.solved == 0) {
            line += QStringLiteral("还没有完成的游戏");
        } else {
            line += QStringLiteral("完成%1局").arg(s.solved);
            // Solved games without a best time mean that every one of them was helped.
            if (s.best)
                line += QStringLiteral("，不用提示最快%1（%2）")
                            .arg(DurationWords(*s.best), s.bestDate.toString(QStringLiteral("yyyy-MM-dd")));
            else
                line += QStringLiteral("，都用了提示");
            line += QStringLiteral("，平均%1").arg(DurationWords(s.average));
        }
        lines << line;
    }
    if (record.damagedLines > 0)
        lines << QStringLiteral("成绩记录文件中有%1行已损坏，没有算进去。").arg(record.damagedLines);
    return lines.join(QLatin1Char('\n'));
}

QString BestTimeWords(const RecordEntry& entry) {
    return QStringLiteral("新纪录！%1最快：%2").arg(LevelName(entry.level), DurationWords(entry.seconds));
}

} // namespace kalvo
