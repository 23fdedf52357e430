#pragma once

// The input layout shared by the settings box fuzz target and its seed generator. The first byte holds
// flags; the rest is a box file image.

#include <cstdint>
#include <vector>

namespace vellumo::fuzz {

enum Flags : std::uint8_t {
    // Parse with the fixed fuzz key (otherwise as a box without cipher).
    Encrypted = 1,
    // Rewrite every frame's CRC before parsing, so that the fuzzer reaches the key and value readers
    // instead of stopping at the checksum.
    FixCrc = 2,
    // Treat each frame's value region as plaintext and encrypt it with valid padding before parsing
    // (implies FixCrc), so that the value decoder is exercised behind the cipher as well.
    EncryptRegions = 4,
};

inline std::vector<std::uint8_t> fuzzKey()
{
    std::vector<std::uint8_t> key(32);
    for (int i = 0; i < 32; ++i)
        key[std::size_t(i)] = std::uint8_t(0xA5 ^ (i * 13));
    return key;
}

} // namespace vellumo::fuzz
