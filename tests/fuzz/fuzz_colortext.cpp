// Colour texts from the settings section: any text either names a colour value or none, a value
// is written as a text that reads back as the same value, and start-up reads the gradient settings
// from a saves file of any bytes and writes them back unchanged.
#include "fuzzsupport.h"

#include "app/gamestate.h"
#include "appearance/gradientsettings.h"
#include "platform/colortext.h"
#include "platform/inifile.h"

#include <cstdint>

using namespace kalvo;
using namespace kalvo::fuzz;

namespace {

// Texts close to what the colour reader takes: identifiers respelt, numbers with prefixes and signs.
QString pickColorText(FuzzedDataProvider& data) {
    const auto table = ColorTable();
    switch (data.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: {
        QString id =
            QLatin1String(table[data.ConsumeIntegralInRange<std::size_t>(0, table.size() - 1)].identifier);
        if (data.ConsumeBool())
            id = id.toUpper();
        if (data.ConsumeBool())
            id.insert(data.ConsumeIntegralInRange<qsizetype>(0, id.size()), PickText(data, 2));
        return id;
    }
    case 1: {
        static const char* const prefixes[] = {"",  "$",   "x",     "0x", "0X", "-",
                                               "+", " -$", "\t+0x", "--", "$-"};
        const QString prefix = QLatin1String(prefixes[data.ConsumeIntegralInRange<std::size_t>(0, 10)]);
        static const char16_t digits[] = u"0123456789abcdefABCDEFgx ";
        QString number;
        const int length = data.ConsumeIntegralInRange<int>(0, 20);
        for (int i = 0; i < length; ++i)
            number += QChar(digits[data.ConsumeIntegralInRange<int>(0, 24)]);
        return prefix + number;
    }
    default:
        return PickText(data, 24);
    }
}

void colorText(FuzzedDataProvider& data) {
    const QString text = pickColorText(data);
    const std::optional<TColor> value = StringToColor(text);
    if (value) {
        const QString written = ColorToString(*value);
        FUZZ_CHECK(StringToColor(written) == value, QStringLiteral("\"%1\" wrote \"%2\"").arg(text, written));
    }
    // A plain decimal number within int is always its own value.
    bool ok = !text.isEmpty() && text.size() <= 10;
    for (QChar c : text)
        ok = ok && c >= u'0' && c <= u'9';
    const qlonglong decimal = ok ? text.toLongLong() : 0;
    if (ok && decimal <= INT32_MAX)
        FUZZ_CHECK(value == static_cast<TColor>(decimal), QStringLiteral("\"%1\"").arg(text));
    // Any 32-bit value goes through its text and back.
    const auto bits = static_cast<TColor>(data.ConsumeIntegral<std::uint32_t>());
    FUZZ_CHECK(StringToColor(ColorToString(bits)) == bits, ColorToString(bits));
}

void settingsFile(FuzzedDataProvider& data) {
    const QString path = ScratchFolder() + QStringLiteral("inzuvo.ini");
    const bool realistic = data.ConsumeBool();
    QByteArray bytes;
    if (realistic) {
        // A settings section with texts close to colours, written as another editor might.
        bytes = "[jbcolor]\r\nqishi=" + pickColorText(data).toUtf8() +
                "\r\nzhongzhi=" + pickColorText(data).toUtf8() + "\nfangxian=" + PickText(data, 8).toUtf8() +
                "\r\n";
    } else {
        const std::string raw = data.ConsumeRemainingBytesAsString();
        bytes = QByteArray(raw.data(), static_cast<qsizetype>(raw.size()));
    }
    PutFile(path, bytes);
    ResetGameState();
    SaveFile = std::make_unique<IniFile>(path);
    ReadGradientSettings();
    const TColor start = GradientStartColor, end = GradientEndColor;
    const int direction = GradientDirection;
    // Whatever start-up read, storing it and starting again gives the same settings.
    try {
        WriteGradientSettings(*SaveFile, start, end, direction);
    } catch (const std::exception& e) {
        // A file that cannot hold the section (no such case is known) must at least say so.
        Fail(__FILE__, __LINE__, "WriteGradientSettings threw", QString::fromLocal8Bit(e.what()));
    }
    ReadGradientSettings();
    FUZZ_CHECK(GradientStartColor == start && GradientEndColor == end && GradientDirection == direction,
               QStringLiteral("settings changed on a round trip\n%1").arg(Escaped(bytes)));
    ResetGameState();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeBool())
        colorText(data);
    else
        settingsFile(data);
    return 0;
}
