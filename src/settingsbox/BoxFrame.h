#pragma once

#include "BoxKey.h"
#include "BoxValue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vellumo {

class BoxCipher;

// One frame of the box file: length, key, value region, CRC. Writing serialises a frame into memory;
// parsing walks a whole file image and stops at the first frame that is torn or damaged.
namespace BoxFrame {

inline constexpr std::uint32_t MinLength = 8;

// Appends the frame for key and value to out (value nullptr: a deletion frame, key only) and returns its
// length. The value region is encrypted when a cipher is given. Throws BoxError (Value) for a key or
// value the format cannot hold; out is left as it was.
std::uint32_t write(const BoxKey &key, const BoxValue *value, BoxCipher *cipher,
                    std::vector<std::uint8_t> &out);

struct Parsed {
    BoxKey key;
    std::optional<BoxValue> value; // empty for a deletion frame
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};

struct ParseResult {
    std::uint64_t end = 0; // where the valid frames end: the file length, or the start of the corrupt frame
    bool corrupt = false;  // a frame was torn or damaged (short, bad length, CRC mismatch)
};

// Parses data[0..size) frame by frame and hands every valid frame to onFrame, in file order. A corrupt
// frame ends the walk (ParseResult::corrupt). A frame whose CRC holds but whose content cannot be read
// throws BoxError: "Unsupported key type. Frame might be corrupted." for a key type other than 0 or 1,
// "Invalid or corrupted pad block" for bad padding, an unknown value type by its number, and so on.
ParseResult parse(const std::uint8_t *data, std::size_t size, BoxCipher *cipher,
                  const std::function<void(Parsed &&)> &onFrame);

// Whether a frame whose length and checksum hold (for this cipher's key) starts exactly at data.
bool isIntactFrameAt(const std::uint8_t *data, std::size_t size, const BoxCipher *cipher);
// Whether an intact frame starts anywhere in data[from..size): a damaged frame in the middle of the file
// rather than a torn end, so cutting there would lose settings that are still readable.
bool hasIntactFrameFrom(const std::uint8_t *data, std::size_t size, std::size_t from,
                        const BoxCipher *cipher);

} // namespace BoxFrame

} // namespace vellumo
