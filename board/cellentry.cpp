/*
 * Both rules compare with the plain characters 1 to 9, so zero, letters and other Unicode digits
 * count as no digit.
 */
#include "board/cellentry.h"

namespace kalvo {

QString TypedCellText(QChar key) {
    if (key >= QLatin1Char('1') && key <= QLatin1Char('9'))
        return QString(key);
    return QString();
}

int PictureDigit(const QString& committed) {
    if (committed.size() != 1)
        return 0;
    const QChar c = committed.at(0);
    return c >= QLatin1Char('1') && c <= QLatin1Char('9') ? c.unicode() - u'0' : 0;
}

} // namespace kalvo
