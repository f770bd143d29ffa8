// The template text, which a new game reads from zuvo.ini in the program folder, where anything may
// have replaced it: the template check, the four symmetries and the blanking by level over any
// text, and the library lookups over a library file of any bytes.
#include "fuzzsupport.h"

#include "app/gamestate.h"
#include "engine/generation.h"
#include "engine/random.h"
#include "engine/templatelibrary.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"

#include <QFile>

#include <algorithm>

using namespace kalvo;
using namespace kalvo::fuzz;

namespace {

QString pickTemplateText(FuzzedDataProvider& data) {
    if (data.ConsumeIntegralInRange<int>(0, 3) == 0)
        return PickText(data, 90);
    const int length =
        data.ConsumeIntegralInRange<int>(0, 4) == 0 ? data.ConsumeIntegralInRange<int>(0, 90) : 81;
    QString text;
    for (int i = 0; i < length; ++i) {
        const auto pick = data.ConsumeIntegral<std::uint8_t>();
        text += pick < 250 ? QChar(u'1' + pick % 9) : QChar(u"0a -"[pick % 4]);
    }
    return text;
}

void templateText(FuzzedDataProvider& data) {
    const QString text = pickTemplateText(data);
    const bool expected = text.size() >= 81 && std::all_of(text.begin(), text.begin() + 81,
                                                           [](QChar c) { return c >= u'1' && c <= u'9'; });
    FUZZ_CHECK(IsTemplateText(text) == expected, QStringLiteral("template check of \"%1\"").arg(text));

    const int symmetry =
        data.ConsumeBool() ? data.ConsumeIntegralInRange<int>(0, 3) : data.ConsumeIntegral<int>();
    CellArray solution, given;
    TransformTemplate(text, symmetry, solution, given);
    FUZZ_CHECK(solution == given, QStringLiteral("solution and givens differ after the transform"));
    // The transform is a permutation of the cells: each character lands once.
    std::array<bool, 81> hit{};
    for (int p = 0; p < 81; ++p) {
        const int t = TransformedIndex(symmetry, p);
        FUZZ_CHECK(t >= 0 && t < 81 && !hit[t],
                   QStringLiteral("symmetry %1 maps %2 to %3").arg(symmetry).arg(p).arg(t));
        hit[t] = true;
        const QString expectedCell = p < text.size() ? QString(text[p]) : QString();
        FUZZ_CHECK(solution[t] == expectedCell, QStringLiteral("cell %1").arg(t));
    }

    // Blanking empties exactly as many cells as it says, and only cells that held something.
    const LevelRange range{data.ConsumeIntegralInRange<int>(0, 90), data.ConsumeIntegralInRange<int>(1, 8)};
    RandomEngine engine(data.ConsumeIntegral<std::uint64_t>());
    const auto filled =
        std::count_if(given.begin(), given.end(), [](const QString& v) { return !v.isEmpty(); });
    const CellArray before = given;
    const int emptied = BlankCells(given, range, engine);
    int changed = 0;
    for (int k = 0; k < 81; ++k) {
        if (given[k] != before[k]) {
            FUZZ_CHECK(given[k].isEmpty(), QStringLiteral("blanking wrote into cell %1").arg(k));
            ++changed;
        }
    }
    FUZZ_CHECK(changed == emptied && emptied <= filled && emptied >= std::min<int>(range.base, int(filled)),
               QStringLiteral("blanked %1 of %2 filled, said %3").arg(changed).arg(filled).arg(emptied));
}

void libraryFile(FuzzedDataProvider& data) {
    SetProgramFolderForTesting(ScratchFolder());
    const std::string raw = data.ConsumeRemainingBytesAsString();
    PutFile(TemplateFileName(), QByteArray(raw.data(), static_cast<qsizetype>(raw.size())));
    ResetGameState();
    TemplateFile = std::make_unique<IniFile>(TemplateFileName());
    TemplateCount = ReadTemplateCount();
    // A new game draws k from 1 to the count; look at the first few and the last.
    for (int k : {1, 2, 3, 95, TemplateCount, TemplateCount - 1}) {
        if (k < 1 || k > TemplateCount)
            continue;
        const QString text = ReadTemplate(k);
        if (!IsTemplateText(text))
            continue; // the new game refuses it with its message
        CellArray solution, given;
        TransformTemplate(text, k % 4, solution, given);
        for (const QString& cell : solution)
            FUZZ_CHECK(IsCellDigit(cell), QStringLiteral("template %1 gave a cell that is no digit").arg(k));
    }
    ResetGameState();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeBool())
        templateText(data);
    else
        libraryFile(data);
    return 0;
}
