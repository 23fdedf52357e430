#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vellumo {

// The cipher of an encrypted box: AES-256-CBC with PKCS#7 padding and a fresh random initialisation vector
// for every value, plus the key CRC that seeds every frame checksum (so a file written with another key
// fails its first checksum instead of decrypting to garbage). One cipher is used by one box at a time;
// it keeps its OpenSSL contexts between calls because opening a box decrypts every frame.
class BoxCipher {
public:
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t BlockSize = 16;

    // Throws BoxError (Cipher) "The encryption key has to be a 32 byte (256 bit) array." for another size.
    explicit BoxCipher(const std::vector<std::uint8_t> &key);
    BoxCipher(const std::uint8_t *key, std::size_t size);
    ~BoxCipher();
    BoxCipher(const BoxCipher &) = delete;
    BoxCipher &operator=(const BoxCipher &) = delete;

    // CRC-32 of the SHA-256 digest of the key.
    std::uint32_t keyCrc() const { return m_keyCrc; }

    // Size of the value region for a plaintext of n bytes: the vector and n padded to whole blocks.
    static std::size_t encryptedSize(std::size_t n) { return BlockSize + BlockSize * (n / BlockSize + 1); }

    // Appends a random vector and the ciphertext of plain[0..n) to out.
    void encrypt(const std::uint8_t *plain, std::size_t n, std::vector<std::uint8_t> &out);
    // Encrypts with the given vector; for tests that need a known frame.
    void encryptWithIv(const std::uint8_t *plain, std::size_t n, const std::uint8_t *iv,
                       std::vector<std::uint8_t> &out);

    // Decrypts a value region (vector then ciphertext) into out, replacing its contents, and strips the
    // padding. Throws BoxError (Cipher) "Invalid or corrupted pad block" when the region is not a whole
    // number of blocks or the padding is not valid PKCS#7.
    void decrypt(const std::uint8_t *region, std::size_t n, std::vector<std::uint8_t> &out);

private:
    struct Contexts;
    std::array<std::uint8_t, KeySize> m_key{};
    std::uint32_t m_keyCrc = 0;
    std::unique_ptr<Contexts> m_contexts;
};

// zlib's crc32 with the seed as its first argument: the plain CRC-32 for seed 0.
std::uint32_t boxCrc32(std::uint32_t seed, const std::uint8_t *data, std::size_t size);

} // namespace vellumo
