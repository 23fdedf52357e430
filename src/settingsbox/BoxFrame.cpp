/*
 * Turns a key and an optional value into a checksummed frame and walks a byte image back into keys
 * and values. A frame is a 4-byte length, a key type byte, the key, the value region and a 4-byte
 * CRC, and the length counts all of these. The CRC starts from the cipher's key checksum, or 0
 * without a cipher, so reading needs the same cipher key as writing. The two intact-frame checks
 * look at length and CRC alone, which lets a caller examine what lies behind the point where parse
 * stopped.
 */
#include "BoxFrame.h"

#include "BoxCipher.h"
#include "BoxCodec.h"
#include "BoxError.h"

#include <limits>

namespace vellumo::BoxFrame {

namespace {

// Stores byte by byte, so the result is little-endian on any host and p needs no alignment:
// 0x01020304 becomes 04 03 02 01.
void putU32At(std::uint8_t *p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

std::uint32_t u32At(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

[[noreturn]] void incompleteKey()
{
    throw BoxError(BoxError::Kind::Format, "Frame key is incomplete. Frame might be corrupted.");
}

} // namespace

std::uint32_t write(const BoxKey &key, const BoxValue *value, BoxCipher *cipher,
                    std::vector<std::uint8_t> &out)
{
    const std::size_t start = out.size();
    try {
        // Room for the length, which is known only once key and value have been written.
        out.resize(start + 4);
        if (const auto *text = std::get_if<std::string>(&key)) {
            if (text->size() > MaxTextKeyBytes)
                throw BoxError(BoxError::Kind::Value, "A text key can have at most 255 UTF-8 bytes.");
            if (!BoxCodec::isValidUtf8(*text))
                throw BoxError(BoxError::Kind::Value, "A text key must be valid UTF-8.");
            out.push_back(1);
            // The length of a text key is this single byte, which is why longer keys are refused
            // above.
            out.push_back(std::uint8_t(text->size()));
            out.insert(out.end(), text->begin(), text->end());
        } else {
            const std::uint32_t k = std::get<std::uint32_t>(key);
            out.push_back(0);
            const std::size_t at = out.size();
            out.resize(at + 4);
            putU32At(out.data() + at, k);
        }
        // Without a value nothing follows the key, and that absence marks the deletion. A stored
        // null is different: it still writes its type byte.
        if (value) {
            if (cipher) {
                // Kept per thread so that a write allocates nothing once warmed up.
                thread_local std::vector<std::uint8_t> plain;
                plain.clear();
                BoxCodec::encode(*value, plain);
                cipher->encrypt(plain.data(), plain.size(), out);
            } else {
                BoxCodec::encode(*value, out);
            }
        }
        // The 4 added bytes are the CRC, which is not in out yet. A deletion of an integer key has
        // 4 + 1 + 4 bytes so far and a length of 13.
        const std::size_t length = out.size() - start + 4;
        if (length > std::numeric_limits<std::uint32_t>::max())
            throw BoxError(BoxError::Kind::Value, "Value is too long for the box format.");
        putU32At(out.data() + start, std::uint32_t(length));
        // Covers the length field and the value region as stored, so the checksum can be verified
        // without decrypting. The length must therefore be filled in first.
        const std::uint32_t crc =
            boxCrc32(cipher ? cipher->keyCrc() : 0, out.data() + start, out.size() - start);
        const std::size_t at = out.size();
        out.resize(at + 4);
        putU32At(out.data() + at, crc);
        return std::uint32_t(length);
    } catch (...) {
        out.resize(start);
        throw;
    }
}

// Frames reach onFrame as the walk goes, so those before a corrupt or unreadable frame have
// already been delivered when parse returns or throws.
ParseResult parse(const std::uint8_t *data, std::size_t size, BoxCipher *cipher,
                  const std::function<void(Parsed &&)> &onFrame)
{
    const std::uint32_t seed = cipher ? cipher->keyCrc() : 0;
    std::vector<std::uint8_t> plain;
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t left = size - pos;
        if (left < 4)
            return {pos, true};
        const std::uint8_t *frame = data + pos;
        const std::uint32_t length = u32At(frame);
        // The lower bound keeps length - 4 from wrapping around, and the upper one keeps the CRC
        // inside the data.
        if (length < MinLength || length > left)
            return {pos, true};
        const std::size_t crcAt = length - 4;
        if (boxCrc32(seed, frame, crcAt) != u32At(frame + crcAt))
            return {pos, true};

        // The checksum holds from here on, so unreadable content is reported by throwing, not as a
        // torn end.
        Parsed parsed;
        parsed.offset = pos;
        parsed.length = length;
        std::size_t p = 4;
        // A frame of the minimum length 8 passes the length check but has no room for a key type.
        if (p >= crcAt)
            incompleteKey();
        const std::uint8_t keyType = frame[p++];
        if (keyType == 0) {
            // p never exceeds crcAt, so the subtraction cannot wrap; the text key below relies on
            // the same.
            if (crcAt - p < 4)
                incompleteKey();
            parsed.key = u32At(frame + p);
            p += 4;
        } else if (keyType == 1) {
            if (p >= crcAt)
                incompleteKey();
            const std::size_t n = frame[p++];
            if (crcAt - p < n)
                incompleteKey();
            std::string text(reinterpret_cast<const char *>(frame + p), n);
            if (!BoxCodec::isValidUtf8(text))
                throw BoxError(BoxError::Kind::Format,
                               "A text key is not valid UTF-8. Frame might be corrupted.");
            parsed.key = std::move(text);
            p += n;
        } else {
            throw BoxError(BoxError::Kind::Format, "Unsupported key type. Frame might be corrupted.");
        }

        // Whatever lies between key and CRC is the value region; if nothing does, value stays
        // empty.
        if (p < crcAt) {
            std::size_t at = 0;
            if (cipher) {
                cipher->decrypt(frame + p, crcAt - p, plain);
                parsed.value = BoxCodec::decode(plain.data(), plain.size(), at);
            } else {
                parsed.value = BoxCodec::decode(frame + p, crcAt - p, at);
            }
        }
        onFrame(std::move(parsed));
        pos += length;
    }
    return {pos, false};
}

bool isIntactFrameAt(const std::uint8_t *data, std::size_t size, const BoxCipher *cipher)
{
    if (size < 4)
        return false;
    const std::uint32_t length = u32At(data);
    if (length < MinLength || length > size)
        return false;
    return boxCrc32(cipher ? cipher->keyCrc() : 0, data, length - 4) == u32At(data + length - 4);
}

bool hasIntactFrameFrom(const std::uint8_t *data, std::size_t size, std::size_t from, const BoxCipher *cipher)
{
    // A damaged length no longer tells where the next frame begins, so each byte offset is tried.
    for (std::size_t at = from; at + MinLength <= size; ++at) {
        if (isIntactFrameAt(data + at, size - at, cipher))
            return true;
    }
    return false;
}

} // namespace vellumo::BoxFrame
