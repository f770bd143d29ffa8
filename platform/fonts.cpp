#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kalvo {

namespace {

struct Mapping {
    const char16_t* design;
    QStringList candidates; // installed faces of the same style, best first
};

const std::vector<Mapping>& mappings() {
    static const std::vector<Mapping> table = {
        {u"宋体", {"AR PL UMing CN", "AR PL SungtiL GB", "Noto Serif CJK SC", "WenQuanYi Zen Hei"}},
        {u"楷体_GB2312", {"AR PL UKai CN", "AR PL KaitiM GB", "AR PL UMing CN", "Noto Serif CJK SC"}},
        {u"隶书", {"AR PL UKai CN", "AR PL UMing CN", "Noto Serif CJK SC"}},
        {u"MS Sans Serif", {"AR PL UMing CN", "Noto Sans CJK SC", "WenQuanYi Zen Hei", "DejaVu Sans"}},
    };
    return table;
}

} // namespace

QString SubstituteFamily(const QString& family) {
    // Listing the installed faces is costly; it is done once, the first time a font is made.
    static const QStringList installed = QFontDatabase::families();
    if (installed.contains(family))
        return family;
    for (const Mapping& m : mappings()) {
        if (family != QString::fromUtf16(m.design))
            continue;
        for (const QString& candidate : m.candidates)
            if (installed.contains(candidate))
                return candidate;
    }
    return family;
}

void InstallFontSubstitutes() {
    for (const Mapping& m : mappings()) {
        const QString design = QString::fromUtf16(m.design);
        const QString face = SubstituteFamily(design);
        if (face != design)
            QFont::insertSubstitution(design, face);
    }
}

QFont DesignFont(const QString& family, int pixelHeight, bool bold, bool italic) {
    QFont font;
    // The installed face by its own name: asking for the design name first would send every font
    // load through the fallback search before the substitute is found.
    font.setFamily(SubstituteFamily(family));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace kalvo
