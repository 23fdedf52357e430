#pragma once

// Helpers shared by the settings box tests: a fixed key, raw file access, and frames built by hand with
// OpenSSL and zlib directly, so that the tests check the file format independently of the library's
// own writer.

#include "settingsbox/BoxCipher.h"
#include "settingsbox/BoxFrame.h"
#include "settingsbox/SettingsBox.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace boxtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes testKey(std::uint8_t salt = 0)
{
    Bytes key(32);
    for (int i = 0; i < 32; ++i)
        key[std::size_t(i)] = std::uint8_t(i * 7 + 3 + salt);
    return key;
}

inline std::unique_ptr<vellumo::BoxCipher> cipher(std::uint8_t salt = 0)
{
    return std::make_unique<vellumo::BoxCipher>(testKey(salt));
}

inline Bytes readFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

inline bool writeFile(const std::string &path, const Bytes &data)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char *>(data.data()), qint64(data.size())) ==
           qint64(data.size());
}

inline std::uint32_t u32(const Bytes &data, std::size_t at)
{
    return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16 |
           std::uint32_t(data[at + 3]) << 24;
}

inline void putU32(Bytes &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// CRC-32 of the SHA-256 digest of the key, computed here with OpenSSL and zlib.
inline std::uint32_t keyCrc(const Bytes &key)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(key.data(), key.size(), digest);
    return std::uint32_t(crc32(0, digest, SHA256_DIGEST_LENGTH));
}

// AES-256-CBC of a plaintext that is already padded (any padding, valid or not).
inline Bytes aesEncryptRaw(const Bytes &key, const Bytes &iv, const Bytes &padded)
{
    Bytes out(padded.size() + 16);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out.data(), &n, padded.data(), int(padded.size()));
    EVP_CIPHER_CTX_free(ctx);
    out.resize(std::size_t(n));
    return out;
}

inline Bytes aesDecryptRaw(const Bytes &key, const std::uint8_t *iv, const std::uint8_t *data, std::size_t n)
{
    Bytes out(n + 16);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int written = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, out.data(), &written, data, int(n));
    EVP_CIPHER_CTX_free(ctx);
    out.resize(std::size_t(written));
    return out;
}

// A frame with a text key and the given value region, checksummed with the seed.
inline Bytes rawFrame(const std::string &key, const Bytes &region, std::uint32_t seed,
                      std::uint8_t keyType = 1)
{
    Bytes frame;
    putU32(frame, 0);
    frame.push_back(keyType);
    frame.push_back(std::uint8_t(key.size()));
    frame.insert(frame.end(), key.begin(), key.end());
    frame.insert(frame.end(), region.begin(), region.end());
    const std::uint32_t length = std::uint32_t(frame.size() + 4);
    for (int i = 0; i < 4; ++i)
        frame[std::size_t(i)] = std::uint8_t(length >> (8 * i));
    putU32(frame, std::uint32_t(crc32(seed, frame.data(), uInt(frame.size()))));
    return frame;
}

// An encrypted value region for a plaintext that gets valid PKCS#7 padding.
inline Bytes encryptedRegion(const Bytes &key, const Bytes &plain)
{
    Bytes padded = plain;
    const std::size_t pad = 16 - plain.size() % 16;
    padded.insert(padded.end(), pad, std::uint8_t(pad));
    const Bytes iv(16, 0x5A);
    Bytes region = iv;
    const Bytes body = aesEncryptRaw(key, iv, padded);
    region.insert(region.end(), body.begin(), body.end());
    return region;
}

// The keys of the frames in a file, in file order (deletion frames included).
inline std::vector<std::string> frameKeys(const Bytes &file, vellumo::BoxCipher *cipher)
{
    std::vector<std::string> keys;
    vellumo::BoxFrame::parse(file.data(), file.size(), cipher, [&keys](vellumo::BoxFrame::Parsed &&frame) {
        keys.push_back(vellumo::boxKeyToString(frame.key));
    });
    return keys;
}

} // namespace boxtest
