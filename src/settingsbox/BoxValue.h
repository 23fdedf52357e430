#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vellumo {

class BoxValue;
struct BoxMapEntry;

// A list of values of any type (written as type 10).
using BoxList = std::vector<BoxValue>;
// A map keeps its entries in their stored order; keys may be any value (written as type 11).
using BoxMap = std::vector<BoxMapEntry>;

// A point in time in milliseconds since 1970-01-01T00:00:00Z. isUtc is false for a time that is shown in
// local time (and for every time stored without a zone).
struct BoxDateTime {
    std::int64_t millisecondsSinceEpoch = 0;
    bool isUtc = false;
    bool operator==(const BoxDateTime &) const = default;
};

// An integer of any size, kept as its decimal text ("-" and digits).
struct BoxBigInteger {
    std::string decimal;
    bool operator==(const BoxBigInteger &) const = default;
};

// One value stored under a key. The C++ type held decides the type byte it is written with, so the writing
// rules of the format follow from the alternative chosen: a byte vector is a byte list, a vector of
// integers an integer list, a BoxList always a list of mixed values, and so on.
class BoxValue {
public:
    // The type bytes of the encoded form.
    enum class Type : std::uint8_t {
        Null = 0,
        Integer = 1,
        Real = 2,
        Bool = 3,
        Text = 4,
        Bytes = 5,
        IntegerList = 6,
        RealList = 7,
        BoolList = 8,
        TextList = 9,
        List = 10,
        Map = 11,
        LocalDateTime = 16, // read only: comes back as a BoxDateTime that is not UTC
        BigInteger = 17,
        DateTime = 18,
    };

    using Storage =
        std::variant<std::monostate, std::int64_t, double, bool, std::string, std::vector<std::uint8_t>,
                     std::vector<std::int64_t>, std::vector<double>, std::vector<bool>,
                     std::vector<std::string>, BoxList, BoxMap, BoxDateTime, BoxBigInteger>;

    // Defined below, where BoxMapEntry is complete: every constructor may destroy the storage.
    BoxValue();
    BoxValue(std::nullptr_t);
    BoxValue(std::int64_t v);
    BoxValue(int v);
    BoxValue(double v);
    BoxValue(bool v);
    BoxValue(std::string v);
    BoxValue(const char *v);
    BoxValue(std::vector<std::uint8_t> v);
    BoxValue(std::vector<std::int64_t> v);
    BoxValue(std::vector<double> v);
    BoxValue(std::vector<bool> v);
    BoxValue(std::vector<std::string> v);
    BoxValue(BoxList v);
    BoxValue(BoxMap v);
    BoxValue(BoxDateTime v);
    BoxValue(BoxBigInteger v);

    // The type byte this value is written with.
    Type type() const;
    static const char *typeName(Type type);

    template <class T> bool is() const { return std::holds_alternative<T>(m_storage); }
    template <class T> const T &as() const { return std::get<T>(m_storage); }
    template <class T> const T *getIf() const { return std::get_if<T>(&m_storage); }
    const Storage &storage() const { return m_storage; }

    bool operator==(const BoxValue &other) const;

private:
    Storage m_storage;
};

struct BoxMapEntry {
    BoxValue key;
    BoxValue value;
    bool operator==(const BoxMapEntry &) const = default;
};

inline BoxValue::BoxValue() = default;
inline BoxValue::BoxValue(std::nullptr_t)
{
}
inline BoxValue::BoxValue(std::int64_t v)
    : m_storage(v)
{
}
inline BoxValue::BoxValue(int v)
    : m_storage(std::int64_t(v))
{
}
inline BoxValue::BoxValue(double v)
    : m_storage(v)
{
}
inline BoxValue::BoxValue(bool v)
    : m_storage(v)
{
}
inline BoxValue::BoxValue(std::string v)
    : m_storage(std::move(v))
{
}
inline BoxValue::BoxValue(const char *v)
    : m_storage(std::string(v))
{
}
inline BoxValue::BoxValue(std::vector<std::uint8_t> v)
    : m_storage(std::move(v))
{
}
inline BoxValue::BoxValue(std::vector<std::int64_t> v)
    : m_storage(std::move(v))
{
}
inline BoxValue::BoxValue(std::vector<double> v)
    : m_storage(std::move(v))
{
}
inline BoxValue::BoxValue(std::vector<bool> v)
    : m_storage(std::move(v))
{
}
inline BoxValue::BoxValue(std::vector<std::string> v)
    : m_storage(std::move(v))
{
}
inline BoxValue::BoxValue(BoxDateTime v)
    : m_storage(v)
{
}
inline BoxValue::BoxValue(BoxBigInteger v)
    : m_storage(std::move(v))
{
}
inline BoxValue::BoxValue(BoxList v)
    : m_storage(std::move(v))
{
}
inline BoxValue::BoxValue(BoxMap v)
    : m_storage(std::move(v))
{
}

} // namespace vellumo
