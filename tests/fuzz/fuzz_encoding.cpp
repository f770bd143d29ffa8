// The code page 936 decoder over any bytes, the way every name and value of the INI files is read:
// it never reads past the bytes, splits them into characters exactly as the INI parser does, and
// what it gives back is written and read again unchanged, the replacement character included.
#include "fuzzsupport.h"

#include "platform/encoding.h"

#include <vector>

using namespace kalvo;
using namespace kalvo::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // A copy of exactly `size` bytes, so that AddressSanitizer sees any read past the end.
    const std::vector<char> input(bytes, bytes + size);
    const char* const begin = input.data();
    const char* const end = begin + input.size();
    const QByteArray raw(begin, static_cast<qsizetype>(input.size()));

    // Character lengths tile the bytes; ASCII is always one byte on its own.
    qsizetype characters = 0;
    for (const char* p = begin; p < end; ++characters) {
        const qsizetype length = Cp936CharLength(p, end);
        FUZZ_CHECK(length == 1 || length == 2 || length == 4, QStringLiteral("length %1").arg(length));
        FUZZ_CHECK(length <= end - p, QStringLiteral("a character reaches past the end"));
        FUZZ_CHECK(length == 1 || static_cast<unsigned char>(*p) >= 0x81, QStringLiteral("lead byte"));
        p += length;
    }

    const QString text = DecodeCp936(begin, static_cast<qsizetype>(input.size()));
    FUZZ_CHECK(text.size() >= characters, QStringLiteral("fewer units than characters"));
    // Decoding is stable: what was read is written as bytes that read the same again.
    const QByteArray written = EncodeCp936(text);
    FUZZ_CHECK(DecodeCp936(written) == text,
               QStringLiteral("decode(encode(decode)) differs for\n%1").arg(Escaped(raw)));
    return 0;
}
