// libFuzzer target over the frame parser of the settings box. Whatever the bytes, parsing must end in a
// result or a BoxError, never a crash, a hang or undefined behaviour; and every value it reads must
// encode and decode again to the same bytes.

#include "SettingsBoxFuzz.h"

#include "settingsbox/BoxCipher.h"
#include "settingsbox/BoxCodec.h"
#include "settingsbox/BoxError.h"
#include "settingsbox/BoxFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace vellumo;

namespace {

std::uint32_t u32At(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void putU32At(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

// Frame boundaries follow the length fields as the parser does; what does not fit stays as it is.
std::vector<std::uint8_t> rewrite(const std::uint8_t *data, std::size_t size, BoxCipher *cipher, bool encrypt)
{
    std::vector<std::uint8_t> out;
    std::size_t pos = 0;
    while (size - pos >= 4) {
        const std::uint32_t length = u32At(data + pos);
        if (length < BoxFrame::MinLength || length > size - pos)
            break;
        const std::uint8_t *frame = data + pos;
        const std::size_t start = out.size();
        if (encrypt && length > 9) {
            // Keep the key as the input has it (type byte and, for a text key, its length byte).
            std::size_t keyEnd = frame[4] == 1 ? 6 + std::size_t(frame[5]) : 9;
            if (keyEnd > length - 4)
                keyEnd = length - 4;
            out.insert(out.end(), frame, frame + keyEnd);
            static const std::uint8_t iv[16] = {};
            cipher->encryptWithIv(frame + keyEnd, length - 4 - keyEnd, iv, out);
            putU32At(out.data() + start, std::uint32_t(out.size() - start + 4));
        } else {
            out.insert(out.end(), frame, frame + length - 4);
        }
        const std::uint32_t crc =
            boxCrc32(cipher ? cipher->keyCrc() : 0, out.data() + start, out.size() - start);
        out.resize(out.size() + 4);
        putU32At(out.data() + out.size() - 4, crc);
        pos += length;
    }
    out.insert(out.end(), data + pos, data + size);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    ++data;
    --size;

    static BoxCipher fuzzCipher(fuzz::fuzzKey());
    BoxCipher *cipher = (flags & (fuzz::Encrypted | fuzz::EncryptRegions)) ? &fuzzCipher : nullptr;

    std::vector<std::uint8_t> image;
    if (flags & (fuzz::FixCrc | fuzz::EncryptRegions)) {
        image = rewrite(data, size, cipher, flags & fuzz::EncryptRegions);
    } else {
        image.assign(data, data + size);
    }

    try {
        const BoxFrame::ParseResult result =
            BoxFrame::parse(image.data(), image.size(), cipher, [](BoxFrame::Parsed &&frame) {
                if (frame.length < BoxFrame::MinLength)
                    __builtin_trap();
                if (!frame.value)
                    return;
                const std::vector<std::uint8_t> once = BoxCodec::encode(*frame.value);
                std::size_t pos = 0;
                const BoxValue again = BoxCodec::decode(once.data(), once.size(), pos);
                if (pos != once.size() || BoxCodec::encode(again) != once)
                    __builtin_trap();
            });
        if (result.end > image.size() || (!result.corrupt && result.end != image.size()))
            __builtin_trap();
    } catch (const BoxError &) {
        // A readable frame with unreadable content: the open would fail with this error.
    }
    return 0;
}
