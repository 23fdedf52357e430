#pragma once

#include "BoxValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// The encoded form of values: one type byte and its payload, all integers little-endian, numbers as
// IEEE 754 binary64. Shared by the frame writer, the frame parser and the tests.
namespace BoxCodec {

// Appends the encoded value. Throws BoxError (Value) for what the format cannot hold: a text or list
// longer than 2^32 - 1, a big integer of more than 255 digits, invalid UTF-8 text.
void encode(const BoxValue &value, std::vector<std::uint8_t> &out);
std::vector<std::uint8_t> encode(const BoxValue &value);

// Reads one encoded value from data[pos..size) and advances pos past it. Throws BoxError (Format) for an
// unknown type byte (naming its number), a payload that runs past the end, invalid UTF-8 text or a
// value nested too deeply.
BoxValue decode(const std::uint8_t *data, std::size_t size, std::size_t &pos);

bool isValidUtf8(std::string_view text);

} // namespace BoxCodec

} // namespace vellumo
