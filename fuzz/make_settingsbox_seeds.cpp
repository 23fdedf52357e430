// Writes the seed corpus of the settings box fuzz target: real box files (with and without the fuzz
// key) holding every value type, and plaintext-region inputs for the EncryptRegions mode.
// Usage: make_settingsbox_seeds OUTPUT_DIRECTORY

#include "SettingsBoxFuzz.h"

#include "settingsbox/BoxCipher.h"
#include "settingsbox/BoxCodec.h"
#include "settingsbox/BoxFrame.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

using namespace vellumo;

namespace {

// One list feeds the clear, encrypted and region boxes that main builds, so a type added here
// reaches each of them. Key 7 is numeric where the others are text, and its empty BoxValue() is
// still passed as a value, unlike the null pointer main uses for a deletion.
std::vector<std::pair<BoxKey, BoxValue>> sampleEntries()
{
    const BoxList mixed{BoxValue(1), BoxValue(nullptr), BoxValue("two"), BoxValue(BoxList{BoxValue(3.5)})};
    return {
        {std::string("theme"), BoxValue("dark")},
        {std::string("session-count"), BoxValue(std::int64_t(2))},
        {std::string("pixel-ratio"), BoxValue(100.0)},
        {std::string("consented"), BoxValue(true)},
        {std::uint32_t(7), BoxValue()},
        {std::string("bytes"), BoxValue(std::vector<std::uint8_t>{0, 1, 255})},
        {std::string("ints"), BoxValue(std::vector<std::int64_t>{1, -2})},
        {std::string("reals"), BoxValue(std::vector<double>{0.5})},
        {std::string("bools"), BoxValue(std::vector<bool>{true, false})},
        {std::string("texts"), BoxValue(std::vector<std::string>{"a", "b"})},
        {std::string("mixed"), BoxValue(mixed)},
        {std::string("map"), BoxValue(BoxMap{BoxMapEntry{BoxValue("k"), BoxValue(mixed)}})},
        {std::string("big"), BoxValue(BoxBigInteger{"-12345678901234567890"})},
        {std::string("time"), BoxValue(BoxDateTime{1700000000000, true})},
    };
}

// The flags byte goes ahead of the body because the fuzz target takes the first input byte as
// flags and parses the rest. If the path can't be opened, the stream stays failed, the writes do
// nothing and the result is false.
bool save(const std::string &path, std::uint8_t flags, const std::vector<std::uint8_t> &body)
{
    std::ofstream out(path, std::ios::binary);
    out.put(char(flags));
    out.write(reinterpret_cast<const char *>(body.data()), std::streamsize(body.size()));
    return bool(out);
}

// A frame whose value region is the encoded value in the clear, for the EncryptRegions mode.
void plainFrame(const BoxKey &key, const std::vector<std::uint8_t> &encoded, std::vector<std::uint8_t> &out)
{
    // With neither value nor cipher, the frame's length field counts an empty region. It stays too
    // small until main patches it after this call.
    BoxFrame::write(key, nullptr, nullptr, out);
    // Splice the plaintext in before the CRC and fix the length; the harness recomputes the CRC.
    out.resize(out.size() - 4);
    out.insert(out.end(), encoded.begin(), encoded.end());
    // Four zero bytes hold the CRC's place, so that the target doesn't take the end of the value
    // for the checksum.
    out.resize(out.size() + 4);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const auto entries = sampleEntries();
    BoxCipher cipher(fuzz::fuzzKey());

    std::vector<std::uint8_t> plainBox;
    std::vector<std::uint8_t> encryptedBox;
    std::vector<std::uint8_t> regions;
    for (const auto &[key, value] : entries) {
        BoxFrame::write(key, &value, nullptr, plainBox);
        BoxFrame::write(key, &value, &cipher, encryptedBox);
        // Frames pile up in one vector, so the offset is taken before appending; the length field
        // to patch sits there.
        const std::size_t start = regions.size();
        plainFrame(key, BoxCodec::encode(value), regions);
        const std::uint32_t length = std::uint32_t(regions.size() - start);
        // The length is little-endian and counts the whole frame, its own four bytes and the CRC
        // included: 300 becomes 44, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            regions[start + std::size_t(i)] = std::uint8_t(length >> (8 * i));
    }
    // The copied box already holds "theme", so the deletion has an earlier entry to act on.
    std::vector<std::uint8_t> withDeletion = plainBox;
    BoxFrame::write(std::string("theme"), nullptr, nullptr, withDeletion);

    // In the calls below, save stands left of "&& ok", so one failure doesn't keep the remaining
    // files from being written.
    bool ok = save(dir + "/plain-every-type", 0, plainBox);
    ok = save(dir + "/plain-fixcrc-every-type", fuzz::FixCrc, plainBox) && ok;
    ok = save(dir + "/plain-deletion", 0, withDeletion) && ok;
    ok = save(dir + "/encrypted-every-type", fuzz::Encrypted, encryptedBox) && ok;
    ok = save(dir + "/encrypted-torn-tail", fuzz::Encrypted,
              std::vector<std::uint8_t>(encryptedBox.begin(), encryptedBox.end() - 20)) &&
         ok;
    ok = save(dir + "/regions-every-type", fuzz::EncryptRegions | fuzz::Encrypted, regions) && ok;
    // The file still holds its flags byte, which gets it past the target's size check and hands
    // the parser an empty image.
    ok = save(dir + "/empty", fuzz::Encrypted, {}) && ok;
    return ok ? 0 : 1;
}
