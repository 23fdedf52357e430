/*
 * Turns a PIN into a text record for storage and checks a typed PIN against such a record. Both
 * directions share derive(): make() runs it over a fresh salt, verify() over the salt and
 * iteration count read back from the record, then compares digests. A failure gives an empty
 * result or false, without a reason.
 */
#include "PinHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace vellumo {

namespace {

constexpr int saltBytes = 16;
constexpr int digestBytes = 32;
// A record from a damaged or hostile box must not make verify() run for minutes.
constexpr int maxIterations = 10000000;
const QString scheme = QStringLiteral("pbkdf2-sha256");

// Gives an empty array when OpenSSL fails; the callers tell that from a digest by its size.
QByteArray derive(const QString &pin, const QByteArray &salt, int iterations)
{
    const QByteArray secret = pin.toUtf8();
    QByteArray digest(digestBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), digestBytes,
                                     reinterpret_cast<unsigned char *>(digest.data()));
    return ok == 1 ? digest : QByteArray();
}

} // namespace

bool PinHash::isValidPin(const QString &pin)
{
    if (pin.size() < 4 || pin.size() > 12)
        return false;
    for (const QChar c : pin) {
        // QChar::isDigit() would also let in the digits of other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString PinHash::make(const QString &pin, int iterations)
{
    // The same iteration bounds as in verify(), so a record written here is not refused there for
    // its count.
    if (!isValidPin(pin) || iterations < 1 || iterations > maxIterations)
        return {};
    QByteArray salt(saltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), saltBytes) != 1)
        return {};
    const QByteArray digest = derive(pin, salt, iterations);
    if (digest.isEmpty())
        return {};
    // Base64 never contains '$', so verify() gets exactly four parts back.
    return QStringList{scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(digest.toBase64())}
        .join(QLatin1Char('$'));
}

bool PinHash::verify(const QString &pin, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != scheme || !isValidPin(pin))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > maxIterations)
        return false;
    const auto decoded = [](const QString &text) {
        // Without the abort option Qt skips invalid characters, and a damaged field would decode
        // to other bytes.
        const auto result =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return result ? *result : QByteArray();
    };
    const QByteArray salt = decoded(parts.at(2));
    const QByteArray expected = decoded(parts.at(3));
    if (salt.isEmpty() || expected.size() != digestBytes)
        return false;
    const QByteArray digest = derive(pin, salt, iterations);
    // The size comes first because a failed derive() is empty, while CRYPTO_memcmp reads 32 bytes
    // from both sides.
    return digest.size() == digestBytes &&
           CRYPTO_memcmp(digest.constData(), expected.constData(), digestBytes) == 0;
}

} // namespace vellumo
