// Text of the game's INI files on disk: code page 936, the code page of every text the interface shows.
// Characters code page 936 lacks (emoji, rare CJK ideographs) are written in GB18030's four-byte form
// so that no name the player types is lost; reading takes both forms.
#pragma once

#include <QByteArray>
#include <QString>

namespace kalvo {

// Encodes every character with code page 936, or GB18030 where code page 936 has none. A lone
// surrogate, which no code page can hold, becomes "?".
QByteArray EncodeCp936(const QString& text);

// Decodes code page 936 and GB18030 four-byte sequences. Bytes that form no character become U+FFFD,
// one per broken sequence, and nothing past size is ever read.
QString DecodeCp936(const char* data, qsizetype size);
inline QString DecodeCp936(const QByteArray& bytes) {
    return DecodeCp936(bytes.constData(), bytes.size());
}

// Bytes taken by the character that starts at p: 1, 2 or 4, never reaching past end (p < end).
// A byte that starts no complete sequence counts alone, as the decoder treats it.
qsizetype Cp936CharLength(const char* p, const char* end);

} // namespace kalvo
