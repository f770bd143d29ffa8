// Code page 936 with GB18030's four-byte form, one character at a time through iconv. Names and
// values are short and mostly ASCII, so ASCII runs are copied directly and only the rest goes
// through the converters.
#include "platform/encoding.h"

#include <QtGlobal>

#include <iconv.h>

#include <cerrno>

namespace kalvo {

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// The byte order is named outright to match QChar units in memory; under plain "UTF-16" iconv
// could write a byte order mark in front of the text.
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif

// iconv handles are not safe to share between threads, and opening one costs far more than a
// conversion, so each thread opens its four once.
class Converters {
  public:
    // iconv_open takes the target first and the source second. A converter that cannot be opened
    // is kept as kInvalid and fails each conversion asked of it, while ASCII, which bypasses the
    // converters, still gets through.
    Converters()
        : fromCp936_(iconv_open(kUtf16, "CP936")), fromGb18030_(iconv_open(kUtf16, "GB18030")),
          toCp936_(iconv_open("CP936", kUtf16)), toGb18030_(iconv_open("GB18030", kUtf16)) {}
    ~Converters() {
        for (iconv_t cd : {fromCp936_, fromGb18030_, toCp936_, toGb18030_})
            if (cd != kInvalid)
                iconv_close(cd);
    }
    // A copy would close the same handles a second time.
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    // Built at the thread's first non-ASCII character and closed when the thread ends, so the
    // reference must not be passed to another thread.
    static Converters& forThread() {
        thread_local Converters converters;
        return converters;
    }

    bool decodeCp936(const char* in, size_t size, QString& out) { return decode(fromCp936_, in, size, out); }
    bool decodeGb18030(const char* in, size_t size, QString& out) {
        return decode(fromGb18030_, in, size, out);
    }
    bool encodeCp936(const QChar* in, size_t count, QByteArray& out) {
        return encode(toCp936_, in, count, out);
    }
    bool encodeGb18030(const QChar* in, size_t count, QByteArray& out) {
        return encode(toGb18030_, in, count, out);
    }

  private:
    static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

    // Converts one whole character; a sequence the converter rejects or leaves half read fails.
    static bool convert(iconv_t cd, const char* in, size_t size, char* out, size_t capacity,
                        size_t& written) {
        if (cd == kInvalid)
            return false;
        // A call without buffers puts the converter back in its initial state, so that nothing
        // from an earlier failed character affects this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv takes a non-const pointer for its input but does not write through it.
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = size;
        char* outPtr = out;
        size_t outLeft = capacity;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return false;
        written = capacity - outLeft;
        // Success without output counts as failure too, so that the caller puts in its substitute
        // and no character vanishes silently.
        return written > 0;
    }

    // Appends to out only after the whole character has converted. Callers rely on this when they
    // try a second converter after the first has failed.
    static bool decode(iconv_t cd, const char* in, size_t size, QString& out) {
        // One character needs at most two UTF-16 units, a surrogate pair, so four leave room to
        // spare.
        char16_t units[4];
        size_t written = 0;
        if (!convert(cd, in, size, reinterpret_cast<char*>(units), sizeof units, written))
            return false;
        out.append(reinterpret_cast<const QChar*>(units), static_cast<qsizetype>(written / sizeof(char16_t)));
        return true;
    }

    static bool encode(iconv_t cd, const QChar* in, size_t count, QByteArray& out) {
        // The longest form, GB18030's, takes four bytes.
        char bytes[8];
        size_t written = 0;
        if (!convert(cd, reinterpret_cast<const char*>(in), count * sizeof(QChar), bytes, sizeof bytes,
                     written))
            return false;
        out.append(bytes, static_cast<qsizetype>(written));
        return true;
    }

    iconv_t fromCp936_;
    iconv_t fromGb18030_;
    iconv_t toCp936_;
    iconv_t toGb18030_;
};

bool InRange(unsigned char b, unsigned char low, unsigned char high) {
    return b >= low && b <= high;
}

} // namespace

qsizetype Cp936CharLength(const char* p, const char* end) {
    const auto b0 = static_cast<unsigned char>(p[0]);
    // The check for two remaining bytes must come before p[1] is read.
    if (!InRange(b0, 0x81, 0xFE) || end - p < 2)
        return 1;
    const auto b1 = static_cast<unsigned char>(p[1]);
    // An ASCII digit as second byte can only belong to the four-byte form: 81 30 81 30 gives 4,
    // while D6 D0 goes on to the test below and gives 2.
    if (InRange(b1, 0x30, 0x39)) {
        if (end - p >= 4 && InRange(static_cast<unsigned char>(p[2]), 0x81, 0xFE) &&
            InRange(static_cast<unsigned char>(p[3]), 0x30, 0x39))
            return 4;
        // Only the lead byte is given up; the digit after it is then read as ordinary ASCII.
        return 1;
    }
    if (InRange(b1, 0x40, 0x7E) || InRange(b1, 0x80, 0xFE))
        return 2;
    // The second byte does not fit, as in 81 0A. Counting the lead alone keeps the line break that
    // follows it.
    return 1;
}

QString DecodeCp936(const char* data, qsizetype size) {
    QString out;
    // No sequence decodes to more UTF-16 units than it has bytes, so this is room enough.
    out.reserve(size);
    const char* p = data;
    const char* const end = data + size;
    while (p < end) {
        const char* ascii = p;
        while (p < end && static_cast<unsigned char>(*p) < 0x80)
            ++p;
        if (p != ascii)
            out.append(QLatin1StringView(ascii, p - ascii));
        if (p == end)
            break;
        const qsizetype length = Cp936CharLength(p, end);
        const auto n = static_cast<size_t>(length);
        Converters& c = Converters::forThread();
        // Two-byte codes that code page 936 leaves unassigned may still be GB18030 characters.
        const bool decoded = length == 4
                                 ? c.decodeGb18030(p, n, out)
                                 : c.decodeCp936(p, n, out) || (length == 2 && c.decodeGb18030(p, n, out));
        if (!decoded)
            out.append(QChar(QChar::ReplacementCharacter));
        // Advances by the full length even after a failure, so an unassigned two-byte code leaves
        // one replacement character, not two. The length is at least 1, so the loop ends.
        p += length;
    }
    return out;
}

QByteArray EncodeCp936(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        if (units[i].unicode() < 0x80) {
            out.append(static_cast<char>(units[i].unicode()));
            ++i;
            continue;
        }
        // A surrogate pair must go to the converter as one character. A lone half goes by itself,
        // is rejected by both converters and ends as "?".
        const qsizetype count =
            units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate() ? 2 : 1;
        const auto n = static_cast<size_t>(count);
        Converters& c = Converters::forThread();
        // Code page 936 is tried first, so GB18030 serves only what it lacks: U+1F600 fails in the
        // first and becomes 94 39 FC 36 in the second.
        if (!c.encodeCp936(units + i, n, out) && !c.encodeGb18030(units + i, n, out))
            out.append('?');
        i += count;
    }
    return out;
}

} // namespace kalvo
