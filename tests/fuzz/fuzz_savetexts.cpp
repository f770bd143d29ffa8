// Saved games from outside: the three texts of a save as a hand-edited or half-written file may hold
// them, the load check over them, and whole saves files of any bytes. A save the check lets through
// must give cells that are each empty or one digit and must be written back to the same texts; one it
// refuses must never reach the board. What a load accepts also goes through the answer check and the
// hint's decision, which take whatever the board holds.
#include "fuzzsupport.h"

#include "engine/check.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "saves/savegames.h"
#include "saves/savetexts.h"

using namespace kalvo;
using namespace kalvo::fuzz;

namespace {

bool isCell(const QString& cell) {
    return cell.isEmpty() || (cell.size() == 1 && cell[0] >= u'1' && cell[0] <= u'9');
}

// A board text: often exactly 81 characters of the save alphabet, sometimes anything.
QString pickBoardText(FuzzedDataProvider& data, bool solution) {
    const auto how = data.ConsumeIntegralInRange<int>(0, 7);
    if (how == 0)
        return PickText(data, 90);
    if (how == 1 && solution)
        return QString();
    const int length = how <= 2 ? data.ConsumeIntegralInRange<int>(79, 83) : BoardTextLength;
    static const char16_t alphabet[] = u"123456789-123456789-0xa ";
    QString text;
    for (int i = 0; i < length; ++i) {
        const auto pick = data.ConsumeIntegral<std::uint8_t>();
        text += pick < 250 ? QChar(alphabet[pick % 20]) : QChar(alphabet[20 + pick % 4]);
    }
    return text;
}

bool oracleIntact(const SaveTexts& t) {
    auto cells = [](const QString& s, bool placeholder) {
        if (s.size() != 81)
            return false;
        for (QChar c : s)
            if (!((c >= u'1' && c <= u'9') || (placeholder && c == u'-')))
                return false;
        return true;
    };
    return cells(t.board, true) && cells(t.givens, true) &&
           (t.solution.isEmpty() || cells(t.solution, false));
}

void checkBoard(const SavedBoard& saved, const SaveTexts& texts) {
    for (int k = 0; k < 81; ++k)
        FUZZ_CHECK(isCell(saved.board[k]) && isCell(saved.givens[k]) && isCell(saved.solution[k]),
                   QStringLiteral("cell %1 is no cell value").arg(k));
    FUZZ_CHECK(EncodeSave(saved.board, saved.solution, saved.givens) == texts,
               QStringLiteral("a loaded save is not written back as it was read"));
    // Whatever a load put on the board, the check and the hint take it without harm.
    const Verdict verdict = CheckAnswer(saved.board);
    FUZZ_CHECK((verdict == Verdict::Unfinished) == texts.board.contains(u'-'), QStringLiteral("verdict"));
    for (int cell = 0; cell < 81; cell += 7) {
        const HintDecision hint =
            DecideHint(true, cell / 9, cell % 9, saved.board, saved.givens, saved.solution);
        FUZZ_CHECK((hint.kind == HintDecision::Kind::Nothing) == !saved.givens[cell].isEmpty(),
                   QStringLiteral("hint on a given"));
        FUZZ_CHECK(hint.kind != HintDecision::Kind::Write || (isCell(hint.digit) && !hint.digit.isEmpty()),
                   QStringLiteral("hint"));
    }
}

void textsOnly(FuzzedDataProvider& data) {
    SaveTexts texts;
    texts.board = pickBoardText(data, false);
    texts.solution = pickBoardText(data, true);
    texts.givens = pickBoardText(data, false);
    const bool intact = IsIntactSave(texts);
    FUZZ_CHECK(intact == oracleIntact(texts), QStringLiteral("IsIntactSave disagrees"));
    const auto saved = DecodeSave(texts);
    FUZZ_CHECK(saved.has_value() == intact, QStringLiteral("DecodeSave disagrees with IsIntactSave"));
    if (saved)
        checkBoard(*saved, texts);

    // Through the file: a refused board writes nothing, a saved one loads back the same.
    const QString path = ScratchFolder() + QStringLiteral("inzuvo.ini");
    QFile::remove(path);
    IniFile file(path);
    const QString name = data.ConsumeBool() ? QStringLiteral("第一局") : PickText(data, 6);
    SaveOutcome outcome;
    try {
        outcome = SaveGame(file, name, texts);
    } catch (const PlatformError& e) {
        Fail(__FILE__, __LINE__, "SaveGame threw", e.message());
    }
    if (outcome != SaveOutcome::Saved) {
        FUZZ_CHECK(!QFile::exists(path), QStringLiteral("a refused save wrote the file"));
        FUZZ_CHECK(outcome != SaveOutcome::UnsavableBoard || !intact, QStringLiteral("intact board refused"));
        return;
    }
    FUZZ_CHECK(intact && CheckSaveName(name) == SaveOutcome::Saved,
               QStringLiteral("saved what it should refuse"));
    FUZZ_CHECK(ListSaves(file) == QStringList{name},
               QStringLiteral("the save is not listed as [%1]").arg(name));
    const auto loaded = LoadGame(file, name);
    FUZZ_CHECK(loaded && EncodeSave(loaded->board, loaded->solution, loaded->givens) == texts,
               QStringLiteral("save [%1] did not load back").arg(name));
}

void wholeFile(FuzzedDataProvider& data) {
    const QString path = ScratchFolder() + QStringLiteral("inzuvo.ini");
    const std::string bytes = data.ConsumeRemainingBytesAsString();
    PutFile(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const IniFile file(path);
    const QStringList sections = file.ReadSections();
    const QStringList names = ListSaves(file);
    FUZZ_CHECK(names.size() == sections.size() - (sections.contains(SettingsSectionName()) ? 1 : 0),
               QStringLiteral("listing"));
    for (const QString& name : names) {
        const SaveTexts texts = ReadSave(file, name);
        const auto saved = LoadGame(file, name);
        FUZZ_CHECK(saved.has_value() == oracleIntact(texts), QStringLiteral("load check of [%1]").arg(name));
        if (saved) {
            checkBoard(*saved, texts);
            // Damaged marks are reported and dropped; intact ones are written back as they were read.
            const QString marksText = file.ReadString(name, MarksKey(), QString());
            const std::optional<MarkArray> marks = DecodeMarks(marksText);
            FUZZ_CHECK(saved->marksDamaged == !marks.has_value(), QStringLiteral("marks of [%1]").arg(name));
            if (marks) {
                const QString again = EncodeMarks(*marks);
                FUZZ_CHECK(again == marksText || (again.isEmpty() && marksText.count(QLatin1Char(',')) == 80),
                           QStringLiteral("marks of [%1] written back").arg(name));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeBool())
        textsOnly(data);
    else
        wholeFile(data);
    return 0;
}
