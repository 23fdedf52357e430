#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vellumo {

// A key of the box: an unsigned 32-bit integer or a text of at most 255 UTF-8 bytes. The variant's own
// ordering is the order of the index: integer keys before text keys, integers ascending, texts by their
// bytes (which for UTF-8 is the order of the character codes).
using BoxKey = std::variant<std::uint32_t, std::string>;

inline constexpr std::size_t MaxTextKeyBytes = 255;

// A readable form for messages and listings: the text itself, or the integer in decimal.
inline std::string boxKeyToString(const BoxKey &key)
{
    if (const auto *text = std::get_if<std::string>(&key))
        return *text;
    return std::to_string(std::get<std::uint32_t>(key));
}

} // namespace vellumo
