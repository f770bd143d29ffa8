// The record of solved games: one line per game that "核查答案" found right, kept in a text file of
// the game's own beside the saves file, and the table that the record key and `kalvo --record` show.
//
// The file is ASCII text, a comment line first, then one line per game, fields separated by tabs:
//   2025-05-01T20:15:07	2	design	754	-
// the local date and time it was solved, the level 1 to 6 ("学前" to "博士后"), the way its cells
// were cut ("design" the usual way, "unique" one solution), the seconds it took, and the help it had
// ("-", "hint" for F3, "step" for Shift+F3, "hint,step"). A line that is not of this form is damaged:
// it is left where it is, counted and said, and every other line still counts.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace kalvo {

struct RecordEntry {
    QDateTime solvedAt; // local time, whole seconds
    int level = 2;      // 1 to 6
    bool oneSolution = false;
    qint64 seconds = 0;
    bool hinted = false;
    bool stepped = false;
    bool Helped() const { return hinted || stepped; }
    bool operator==(const RecordEntry&) const = default;
};

struct RecordRead {
    std::vector<RecordEntry> entries; // in the file's order
    int damagedLines = 0;
    bool unreadable = false; // the file is there but cannot be read
};

// "kvjilu.txt" in the program folder, beside the saves file.
QString RecordFileName();

QByteArray RecordLine(const RecordEntry& entry);
RecordRead ParseRecord(const QByteArray& bytes);
RecordRead ReadRecord(const QString& fileName);
// Adds the game at the end, in one atomic replacement under the folder lock, every other line kept
// as it was (damaged ones too). Throws PlatformError when the file cannot be read or written.
void AppendRecord(const QString& fileName, const RecordEntry& entry);

struct LevelSummary {
    int solved = 0;
    std::optional<qint64> best; // the fastest without help
    QDate bestDate;
    qint64 average = 0; // seconds, over every game solved at the level
};
LevelSummary Summarise(const std::vector<RecordEntry>& entries, int level);

// Whether the entry, not yet in `earlier`, is a best time: no help, and faster than every game of its
// level solved without help before.
bool IsBestTime(const std::vector<RecordEntry>& earlier, const RecordEntry& entry);

// The level's name, "学前" to "博士后".
QString LevelName(int level);
// The table as one text: a line per level, and a line about damaged data when there is any.
QString RecordTable(const RecordRead& record);
// The short message after a best time.
QString BestTimeWords(const RecordEntry& entry);

} // namespace kalvo
