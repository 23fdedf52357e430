/*
 * Translates a BoxValue to and from bytes: one type byte, then a payload whose numbers are
 * little-endian. encodeInto picks the layout from the variant inside the value and appends it
 * through the put helpers, calling itself for nested lists and maps. Reader walks the bytes with a
 * forward-moving position and checks what is left before it reads. The two sides must change
 * together, as they share the layouts, the depth limit, the UTF-8 test and the digit test. Bad
 * input throws BoxError, of kind Value when writing and Format when reading.
 */
#include "BoxCodec.h"

#include "BoxError.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vellumo::BoxCodec {

namespace {

// Nested lists and maps are read recursively; a file from elsewhere must not be able to exhaust the stack.
constexpr int MaxDepth = 64;

// Least significant byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void putU32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    const std::uint8_t bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                   std::uint8_t(v >> 24)};
    out.insert(out.end(), bytes, bytes + 4);
}

// memcpy takes the bit pattern without breaking the aliasing rules, and the shifts fix the byte
// order. 1.0 has the bits 0x3FF0000000000000 and is written as six zero bytes, then 0xF0 and 0x3F.
void putF64(std::vector<std::uint8_t> &out, double d)
{
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = std::uint8_t(v >> (8 * i));
    out.insert(out.end(), bytes, bytes + 8);
}

// Counts and lengths have 32 bits in the format, so a larger size is refused rather than cut.
void putCount(std::vector<std::uint8_t> &out, std::size_t count)
{
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw BoxError(BoxError::Kind::Value, "Value is too long for the box format.");
    putU32(out, std::uint32_t(count));
}

// The length counts bytes, not characters: "é" is written as 2, 0, 0, 0, 0xC3, 0xA9. Invalid text
// is refused because Reader::text would refuse it later.
void putText(std::vector<std::uint8_t> &out, const std::string &text)
{
    if (!isValidUtf8(text))
        throw BoxError(BoxError::Kind::Value, "Text is not valid UTF-8.");
    putCount(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
}

void putType(std::vector<std::uint8_t> &out, BoxValue::Type type)
{
    out.push_back(std::uint8_t(type));
}

// The outermost value has depth 0 and each list or map adds one, so a value at depth 64 is written
// and one at 65 throws. After a throw, out still holds the bytes appended before it.
void encodeInto(const BoxValue &value, std::vector<std::uint8_t> &out, int depth)
{
    // What could not be read back must not be written.
    if (depth > MaxDepth)
        throw BoxError(BoxError::Kind::Value, "The value is nested too deeply.");
    putType(out, value.type());
    std::visit(
        [&out, depth](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                // Integers are stored as binary64: beyond 2^53 they are rounded, as the format has it.
                putF64(out, double(v));
            } else if constexpr (std::is_same_v<T, double>) {
                putF64(out, v);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.push_back(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::string>) {
                putText(out, v);
            } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
                putCount(out, v.size());
                out.insert(out.end(), v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) {
                // Elements of the typed lists carry no type byte, as the list's own type already
                // tells it.
                putCount(out, v.size());
                for (std::int64_t i : v)
                    putF64(out, double(i));
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                putCount(out, v.size());
                for (double d : v)
                    putF64(out, d);
            } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
                putCount(out, v.size());
                for (bool b : v)
                    out.push_back(b ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                putCount(out, v.size());
                for (const std::string &s : v)
                    putText(out, s);
            } else if constexpr (std::is_same_v<T, BoxList>) {
                // Each element is a full value with its own type byte, so one list can mix types.
                putCount(out, v.size());
                for (const BoxValue &element : v)
                    encodeInto(element, out, depth + 1);
            } else if constexpr (std::is_same_v<T, BoxMap>) {
                // The count is of pairs: three entries are followed by six values, each key
                // directly before its value.
                putCount(out, v.size());
                for (const BoxMapEntry &entry : v) {
                    encodeInto(entry.key, out, depth + 1);
                    encodeInto(entry.value, out, depth + 1);
                }
            } else if constexpr (std::is_same_v<T, BoxDateTime>) {
                putF64(out, double(v.millisecondsSinceEpoch));
                out.push_back(v.isUtc ? 1 : 0);
            } else if constexpr (std::is_same_v<T, BoxBigInteger>) {
                const std::string &d = v.decimal;
                // A leading minus is skipped by the digit test but counts towards the 255
                // characters, the most that the single length byte can hold. "-" alone fails, as
                // its size 1 is not above digitsFrom, also 1.
                const std::size_t digitsFrom = (!d.empty() && d[0] == '-') ? 1 : 0;
                const bool digits = d.size() > digitsFrom &&
                                    d.find_first_not_of("0123456789", digitsFrom) == std::string::npos;
                if (!digits || d.size() > 255)
                    throw BoxError(BoxError::Kind::Value,
                                   "A big integer must be at most 255 characters of decimal digits.");
                out.push_back(std::uint8_t(d.size()));
                out.insert(out.end(), d.begin(), d.end());
            }
        },
        value.storage());
}

// A forward cursor over a buffer it does not own, which must outlive it. The starting pos must not
// exceed size, because remaining subtracts unsigned numbers and would wrap around. The reads keep
// this true by moving m_pos only past bytes already checked.
class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size, std::size_t pos)
        : m_data(data)
        , m_size(size)
        , m_pos(pos)
    {
    }

    std::size_t pos() const { return m_pos; }
    std::size_t remaining() const { return m_size - m_pos; }

    // Compares with what is left instead of adding n to m_pos, as that sum could overflow.
    void need(std::size_t n) const
    {
        if (n > remaining())
            throw BoxError(BoxError::Kind::Format, "Not enough bytes available for the value.");
    }

    std::uint8_t u8()
    {
        need(1);
        return m_data[m_pos++];
    }

    // The bytes are widened to unsigned 32 bits before the shift; as an int, a byte shifted by 24
    // could reach the sign bit.
    std::uint32_t u32()
    {
        need(4);
        const std::uint8_t *p = m_data + m_pos;
        m_pos += 4;
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }

    double f64()
    {
        need(8);
        std::uint64_t v = 0;
        // Runs from the last byte to the first, since each shift moves the earlier ones up; this
        // rebuilds the pattern that putF64 split.
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | m_data[m_pos + std::size_t(i)];
        m_pos += 8;
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }

    // Binary64 truncated towards zero. Out-of-range numbers saturate; a NaN has no integer value.
    std::int64_t integer()
    {
        const double d = f64();
        if (std::isnan(d))
            throw BoxError(BoxError::Kind::Format, "An integer value is not a number.");
        // 2^63 is the first double past the range, and casting it would be undefined. The encoder
        // rounds the largest int64 up to 2^63, so that value comes back exactly through this
        // branch.
        if (d >= 9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::max();
        // -2^63 itself fits into an int64 and goes on to the cast, hence < and not <=.
        if (d < -9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::min();
        return std::int64_t(d);
    }

    std::string text(std::size_t n)
    {
        // Checked before the string is built, so a huge length in the data causes no large
        // allocation.
        need(n);
        std::string s(reinterpret_cast<const char *>(m_data + m_pos), n);
        m_pos += n;
        if (!isValidUtf8(s))
            throw BoxError(BoxError::Kind::Format, "A text value is not valid UTF-8.");
        return s;
    }

    // A count of elements of at least minBytes each; checked against what is left before anything is
    // allocated for them.
    std::size_t count(std::size_t minBytes)
    {
        // The check divides instead of multiplying, so it can't overflow: with 20 bytes left and
        // elements of 8, 20 / 8 = 2, and a count of 3 is refused.
        const std::uint32_t n = u32();
        if (minBytes > 0 && std::size_t(n) > remaining() / minBytes)
            throw BoxError(BoxError::Kind::Format, "Not enough bytes available for the value.");
        return n;
    }

    // Reads one whole value and leaves m_pos just behind it, calling itself for nested ones. A
    // type byte that matches no case falls out of the switch to the throw at the end.
    BoxValue value(int depth)
    {
        if (depth > MaxDepth)
            throw BoxError(BoxError::Kind::Format, "The value is nested too deeply.");
        const std::uint8_t type = u8();
        switch (BoxValue::Type(type)) {
        case BoxValue::Type::Null:
            return BoxValue();
        case BoxValue::Type::Integer:
            return BoxValue(integer());
        case BoxValue::Type::Real:
            return BoxValue(f64());
        case BoxValue::Type::Bool:
            return BoxValue(u8() != 0);
        case BoxValue::Type::Text:
            return BoxValue(text(u32()));
        case BoxValue::Type::Bytes: {
            // Once count(1) has passed, all n bytes are known to be there, so they are copied
            // without a further need.
            const std::size_t n = count(1);
            std::vector<std::uint8_t> bytes(m_data + m_pos, m_data + m_pos + n);
            m_pos += n;
            return BoxValue(std::move(bytes));
        }
        case BoxValue::Type::IntegerList: {
            const std::size_t n = count(8);
            std::vector<std::int64_t> list;
            list.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(integer());
            return BoxValue(std::move(list));
        }
        case BoxValue::Type::RealList: {
            const std::size_t n = count(8);
            std::vector<double> list;
            list.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(f64());
            return BoxValue(std::move(list));
        }
        case BoxValue::Type::BoolList: {
            // One byte per flag. count has covered them all, so the loop indexes directly and
            // m_pos moves once afterwards.
            const std::size_t n = count(1);
            std::vector<bool> list;
            list.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(m_data[m_pos + i] != 0);
            m_pos += n;
            return BoxValue(std::move(list));
        }
        case BoxValue::Type::TextList: {
            // The shortest element is an empty text, which is just its four-byte length.
            const std::size_t n = count(4);
            std::vector<std::string> list;
            list.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(text(u32()));
            return BoxValue(std::move(list));
        }
        case BoxValue::Type::List: {
            // The shortest element is a null, a single type byte.
            const std::size_t n = count(1);
            BoxList list;
            list.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(value(depth + 1));
            return BoxValue(std::move(list));
        }
        case BoxValue::Type::Map: {
            // The shortest entry is a null key with a null value, two type bytes.
            const std::size_t n = count(2);
            BoxMap map;
            map.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                // Separate statements take the key's bytes before the value's, in the order
                // encodeInto writes them.
                BoxValue key = value(depth + 1);
                BoxValue val = value(depth + 1);
                map.push_back(BoxMapEntry{std::move(key), std::move(val)});
            }
            return BoxValue(std::move(map));
        }
        case BoxValue::Type::LocalDateTime:
            // This type has no flag byte, so the result is marked as not UTC.
            return BoxValue(BoxDateTime{integer(), false});
        case BoxValue::Type::BigInteger: {
            const std::size_t n = u8();
            need(n);
            std::string decimal(reinterpret_cast<const char *>(m_data + m_pos), n);
            m_pos += n;
            const std::size_t digitsFrom = (!decimal.empty() && decimal[0] == '-') ? 1 : 0;
            if (decimal.size() <= digitsFrom ||
                decimal.find_first_not_of("0123456789", digitsFrom) != std::string::npos)
                throw BoxError(BoxError::Kind::Format, "A big integer value is not a decimal number.");
            return BoxValue(BoxBigInteger{std::move(decimal)});
        }
        case BoxValue::Type::DateTime: {
            const std::int64_t ms = integer();
            // Exactly 1 means UTC and any other byte does not, whereas a Bool takes any nonzero
            // byte as true.
            const bool utc = u8() == 1;
            return BoxValue(BoxDateTime{ms, utc});
        }
        }
        throw BoxError(BoxError::Kind::Format, "Unknown value type " + std::to_string(type) + ".");
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos;
};

} // namespace

void encode(const BoxValue &value, std::vector<std::uint8_t> &out)
{
    encodeInto(value, out, 0);
}

std::vector<std::uint8_t> encode(const BoxValue &value)
{
    std::vector<std::uint8_t> out;
    encodeInto(value, out, 0);
    return out;
}

// pos goes in as the start of the value and comes out as the first byte behind it, so values can
// be read one after another. It is assigned after the read has succeeded, so a throw leaves it
// unchanged.
BoxValue decode(const std::uint8_t *data, std::size_t size, std::size_t &pos)
{
    Reader reader(data, size, pos);
    BoxValue value = reader.value(0);
    pos = reader.pos();
    return value;
}

// The lead byte gives the length of a sequence and its first bits; each following byte adds six
// more. E2 82 AC gives 2, then 0x82, then 0x20AC, the euro sign. Empty text is valid.
bool isValidUtf8(std::string_view text)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i is below n here, so the subtraction can't wrap. A sequence cut off by the end of the
        // text is refused before its bytes are read.
        if (n - i < len)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // minimum is indexed by the length: C0 80 gives 0, below the 0x80 required of two bytes,
        // and ED A0 80 gives 0xD800, a surrogate.
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

} // namespace vellumo::BoxCodec
