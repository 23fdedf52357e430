/*
 * Maps the alternative a value currently holds to its Type and a Type to its display name, and
 * compares values by alternative and content.
 */
#include "BoxValue.h"

namespace vellumo {

BoxValue::Type BoxValue::type() const
{
    // Indexed by the position of the alternative in Storage, so both must keep the same order. The
    // assertion below catches a differing count but not two swapped entries.
    static constexpr Type byIndex[] = {Type::Null,     Type::Integer,   Type::Real,        Type::Bool,
                                       Type::Text,     Type::Bytes,     Type::IntegerList, Type::RealList,
                                       Type::BoolList, Type::TextList,  Type::List,        Type::Map,
                                       Type::DateTime, Type::BigInteger};
    static_assert(std::size(byIndex) == std::variant_size_v<Storage>);
    return byIndex[m_storage.index()];
}

// The names are string literals, so the pointer stays valid and must not be freed.
const char *BoxValue::typeName(Type type)
{
    switch (type) {
    case Type::Null:
        return "null";
    case Type::Integer:
        return "integer";
    case Type::Real:
        return "real";
    case Type::Bool:
        return "bool";
    case Type::Text:
        return "text";
    case Type::Bytes:
        return "bytes";
    case Type::IntegerList:
        return "integer list";
    case Type::RealList:
        return "real list";
    case Type::BoolList:
        return "bool list";
    case Type::TextList:
        return "text list";
    case Type::List:
        return "list";
    case Type::Map:
        return "map";
    case Type::LocalDateTime:
        return "local date-time";
    case Type::BigInteger:
        return "big integer";
    case Type::DateTime:
        return "date-time";
    }
    // Reached only by a number cast to Type that matches no enumerator.
    return "unknown";
}

bool BoxValue::operator==(const BoxValue &other) const
{
    // Different alternatives are never equal, so the integer 1 and the real 1.0 differ.
    return m_storage == other.m_storage;
}

} // namespace vellumo
