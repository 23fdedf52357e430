// libFuzzer target over the project reader. Whatever the bytes, reading ends in a project or in a
// reason, never a crash, a hang or undefined behaviour; a project that was read writes out to bytes that
// read back, and writing those again gives the same bytes. With FixChecksums (the first byte) the
// entries' checksums are made right first, so the fuzzer reaches the design, drawing and picture
// readers behind them.

#include "DesignFuzz.h"

#include "design/ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vellumo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] & fuzz::FixChecksums)
        bytes = fuzz::withValidChecksums(bytes);
    QString error;
    const std::optional<Project> project = Project::fromBytes(bytes, &error);
    if (!project) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const QByteArray written = project->toBytes();
    const std::optional<Project> again = Project::fromBytes(written, &error);
    if (!again || again->toBytes() != written)
        std::abort();
    return 0;
}
