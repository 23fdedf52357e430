/*
 * Encrypts and decrypts single values with AES-256-CBC through OpenSSL and computes the CRC-32
 * used for checksums. The constructor checks the key, derives its CRC and loads the key into two
 * contexts, one per direction. encrypt draws a random vector and passes it to encryptWithIv;
 * decrypt takes the resulting layout of vector, ciphertext and padding apart again. Calls set
 * their vector in these shared contexts, so one object must not be used by two threads at once.
 */
#include "BoxCipher.h"

#include "BoxError.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <cstring>

namespace vellumo {

namespace {
[[noreturn]] void padError()
{
    throw BoxError(BoxError::Kind::Cipher, "Invalid or corrupted pad block");
}
} // namespace

// Passing an earlier result as the seed continues that checksum over further data.
std::uint32_t boxCrc32(std::uint32_t seed, const std::uint8_t *data, std::size_t size)
{
    return std::uint32_t(crc32_z(seed, data, size));
}

// The key schedule is set up once per context; every value then only changes the vector.
struct BoxCipher::Contexts {
    EVP_CIPHER_CTX *encrypt = nullptr;
    EVP_CIPHER_CTX *decrypt = nullptr;
    // Also runs when the BoxCipher constructor throws halfway; EVP_CIPHER_CTX_free accepts null.
    ~Contexts()
    {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
    }
};

BoxCipher::BoxCipher(const std::vector<std::uint8_t> &key)
    : BoxCipher(key.data(), key.size())
{
}

BoxCipher::BoxCipher(const std::uint8_t *key, std::size_t size)
{
    if (size != KeySize || key == nullptr)
        throw BoxError(BoxError::Kind::Cipher, "The encryption key has to be a 32 byte (256 bit) array.");
    std::memcpy(m_key.data(), key, KeySize);

    std::uint8_t digest[SHA256_DIGEST_LENGTH];
    if (!EVP_Digest(m_key.data(), KeySize, digest, nullptr, EVP_sha256(), nullptr))
        throw BoxError(BoxError::Kind::Cipher, "SHA-256 of the key failed.");
    m_keyCrc = boxCrc32(0, digest, sizeof digest);

    m_contexts = std::make_unique<Contexts>();
    m_contexts->encrypt = EVP_CIPHER_CTX_new();
    m_contexts->decrypt = EVP_CIPHER_CTX_new();
    if (!m_contexts->encrypt || !m_contexts->decrypt ||
        !EVP_EncryptInit_ex(m_contexts->encrypt, EVP_aes_256_cbc(), nullptr, m_key.data(), nullptr) ||
        !EVP_DecryptInit_ex(m_contexts->decrypt, EVP_aes_256_cbc(), nullptr, m_key.data(), nullptr))
        throw BoxError(BoxError::Kind::Cipher, "Could not set up AES-256-CBC.");
    // Padding is added and checked here, so that a bad pad block gives the box's own error.
    EVP_CIPHER_CTX_set_padding(m_contexts->encrypt, 0);
    EVP_CIPHER_CTX_set_padding(m_contexts->decrypt, 0);
}

BoxCipher::~BoxCipher()
{
    // Unlike a plain memset of a dying object, OPENSSL_cleanse is not optimised away.
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

void BoxCipher::encrypt(const std::uint8_t *plain, std::size_t n, std::vector<std::uint8_t> &out)
{
    std::uint8_t iv[BlockSize];
    if (RAND_bytes(iv, int(BlockSize)) != 1)
        throw BoxError(BoxError::Kind::Cipher, "The random generator failed.");
    encryptWithIv(plain, n, iv, out);
}

void BoxCipher::encryptWithIv(const std::uint8_t *plain, std::size_t n, const std::uint8_t *iv,
                              std::vector<std::uint8_t> &out)
{
    // At least one byte of padding is added: 20 bytes give 16 * (1 + 1) = 32 with pad 12, and 16
    // bytes give 32 with pad 16.
    const std::size_t padded = BlockSize * (n / BlockSize + 1);
    if (padded > std::size_t(INT32_MAX))
        throw BoxError(BoxError::Kind::Value, "Value is too long for the box format.");
    const std::uint8_t pad = std::uint8_t(padded - n);

    // What out already holds is kept. Neither plain nor iv may point into out, since resize can
    // move its memory.
    const std::size_t start = out.size();
    out.resize(start + BlockSize + padded);
    std::uint8_t *region = out.data() + start;
    std::memcpy(region, iv, BlockSize);
    std::uint8_t *cipherText = region + BlockSize;
    // Padding is done in place in the output, which then is encrypted in place (OpenSSL allows in == out).
    if (n > 0)
        std::memcpy(cipherText, plain, n);
    std::memset(cipherText + n, pad, pad);

    EVP_CIPHER_CTX *ctx = m_contexts->encrypt;
    int written = 0;
    // The null cipher and key keep the key schedule and replace the vector alone. With OpenSSL's
    // padding off, the update yields every whole block, so no final call is needed.
    if (!EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, iv) ||
        !EVP_EncryptUpdate(ctx, cipherText, &written, cipherText, int(padded)) ||
        std::size_t(written) != padded) {
        // Cuts off the unfinished region, so out has its earlier contents again.
        out.resize(start);
        throw BoxError(BoxError::Kind::Cipher, "Encryption failed.");
    }
}

void BoxCipher::decrypt(const std::uint8_t *region, std::size_t n, std::vector<std::uint8_t> &out)
{
    // The smallest region is 32 bytes, the vector and one block, as even an empty value is padded.
    // The upper limit exists because OpenSSL takes the length as an int.
    if (n < 2 * BlockSize || (n - BlockSize) % BlockSize != 0 || n - BlockSize > std::size_t(INT32_MAX))
        padError();
    const std::size_t cipherSize = n - BlockSize;
    out.resize(cipherSize);
    EVP_CIPHER_CTX *ctx = m_contexts->decrypt;
    int written = 0;
    if (!EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, region) ||
        !EVP_DecryptUpdate(ctx, out.data(), &written, region + BlockSize, int(cipherSize)) ||
        std::size_t(written) != cipherSize)
        throw BoxError(BoxError::Kind::Cipher, "Decryption failed.");

    // The last byte tells the pad length: with 32 decrypted bytes and a pad of 12, bytes 20 to 31
    // must all be 12, and 20 bytes remain.
    const std::uint8_t pad = out.back();
    if (pad == 0 || pad > BlockSize)
        padError();
    for (std::size_t i = cipherSize - pad; i < cipherSize; ++i) {
        if (out[i] != pad)
            padError();
    }
    out.resize(cipherSize - pad);
}

} // namespace vellumo
