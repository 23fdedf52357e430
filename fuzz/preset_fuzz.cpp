// libFuzzer target over the preset reader: a preset or a reason for any bytes, and a preset that was
// read writes out to JSON that reads back to the same JSON.

#include "design/Preset.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vellumo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<Preset> preset = Preset::fromJson(json, &error);
    if (!preset) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = preset->toJson();
    const std::optional<Preset> again = Preset::fromJson(written, &error);
    if (!again || again->toJson() != written)
        std::abort();
    return 0;
}
