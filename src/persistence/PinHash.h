#pragma once

#include <QString>

namespace vellumo {

// The app lock's PIN as it is kept: never the digits, only a salted PBKDF2-HMAC-SHA256 digest written
// "pbkdf2-sha256$<iterations>$<salt, base64>$<digest, base64>", so a copy of the settings box does not
// give the PIN away and a short PIN still costs a guesser the slow derivation per try.
class PinHash {
public:
    // Slow enough to make trying all 4- to 8-digit PINs from a stolen box expensive, quick enough that a
    // right PIN unlocks without a noticeable wait on a slow machine.
    static constexpr int defaultIterations = 210000;

    // 4 to 12 ASCII digits.
    static bool isValidPin(const QString &pin);
    // A fresh random salt each time, so two stores of the same PIN differ. Empty when the PIN is not
    // valid or the system gave no random bytes.
    static QString make(const QString &pin, int iterations = defaultIterations);
    // Whether the PIN gives the stored digest; false for anything that is not a well-formed record
    // (including an empty one). The comparison takes the same time wherever the digests differ.
    static bool verify(const QString &pin, const QString &stored);
};

} // namespace vellumo
