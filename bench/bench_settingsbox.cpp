// The settings box under load: opening an encrypted box of 100,000 frames, 10,000 single-setting writes
// and a compaction of 100,000 live frames. Files live in a fresh directory under the system's temporary
// directory and are removed afterwards.

#include "settingsbox/BoxCipher.h"
#include "settingsbox/SettingsBox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace vellumo;

namespace {

constexpr int FrameCount = 100000;

std::unique_ptr<BoxCipher> makeCipher()
{
    std::vector<std::uint8_t> key(32);
    for (int i = 0; i < 32; ++i)
        key[std::size_t(i)] = std::uint8_t(i * 11 + 5);
    return std::make_unique<BoxCipher>(key);
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vellumo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

// Values like the application's settings: text, integer, real and boolean in turn.
BoxValue sampleValue(int i)
{
    switch (i % 4) {
    case 0:
        return BoxValue("value-" + std::to_string(i));
    case 1:
        return BoxValue(std::int64_t(i));
    case 2:
        return BoxValue(double(i) * 0.5);
    default:
        return BoxValue(i % 8 == 3);
    }
}

std::string keyOf(int i)
{
    return "setting-" + std::to_string(i);
}

// A box with FrameCount live frames, written in batches.
void fill(const std::string &dir)
{
    auto box = SettingsBox::open(dir, "persistence", makeCipher());
    std::vector<std::pair<BoxKey, BoxValue>> batch;
    for (int i = 0; i < FrameCount; ++i) {
        batch.emplace_back(keyOf(i), sampleValue(i));
        if (batch.size() == 1000) {
            box->putAll(std::move(batch));
            batch.clear();
        }
    }
    box->close();
}

void BM_OpenEncrypted100kFrames(benchmark::State &state)
{
    TempDir dir;
    fill(dir.path());
    for (auto _ : state) {
        auto box = SettingsBox::open(dir.path(), "persistence", makeCipher());
        if (box->length() != std::size_t(FrameCount))
            state.SkipWithError("wrong number of keys");
        box->close();
    }
    state.counters["per_frame"] = benchmark::Counter(
        FrameCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenEncrypted100kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The application's pattern: a box of 20 settings, with the window size written over and over, so a
// compaction runs about every 61 writes.
void BM_10kSingleSettingWrites(benchmark::State &state)
{
    TempDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(dir.path() + "/persistence.vbox");
        auto box = SettingsBox::open(dir.path(), "persistence", makeCipher());
        for (int i = 0; i < 20; ++i)
            box->put(keyOf(i), sampleValue(i));
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i)
            box->put(std::string(i % 2 ? "window-width" : "window-height"), BoxValue(double(800 + i % 400)));
        state.PauseTiming();
        box->close();
        state.ResumeTiming();
    }
    state.counters["per_write"] = benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_10kSingleSettingWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 writes of distinct keys: appends only, no compaction.
void BM_10kDistinctKeyWrites(benchmark::State &state)
{
    TempDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(dir.path() + "/persistence.vbox");
        auto box = SettingsBox::open(dir.path(), "persistence", makeCipher());
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i)
            box->put(keyOf(i), sampleValue(i));
        state.PauseTiming();
        box->close();
        state.ResumeTiming();
    }
    state.counters["per_write"] = benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_10kDistinctKeyWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Compact100kLiveFrames(benchmark::State &state)
{
    TempDir dir;
    fill(dir.path());
    auto box = SettingsBox::open(dir.path(), "persistence", makeCipher());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // One dead frame, so that there is something to compact.
        box->put(keyOf(round % FrameCount), sampleValue(round));
        ++round;
        state.ResumeTiming();
        box->compact();
    }
    if (box->deadFrames() != 0 || box->length() != std::size_t(FrameCount))
        state.SkipWithError("compaction left dead frames");
    box->close();
    state.counters["per_frame"] = benchmark::Counter(
        FrameCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Compact100kLiveFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
