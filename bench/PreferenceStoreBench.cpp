// Loading and saving a preference file of many keys (500k keys make a file of about 9 MB, under the
// store's size cap): both must grow linearly with the key count, so start-up never stalls on one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Match3::Platform::PreferenceStore;

// A folder of its own under the temp directory, holding a preference file of `keys` keys, half of
// them integers and half strings.
class PreferenceFolder {
public:
    explicit PreferenceFolder(int keys) {
        std::string pattern = (fs::temp_directory_path() / "mendrel-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        _folder = pattern;
        PreferenceStore store(File());
        for (int i = 0; i < keys; ++i) {
            const std::string key = "k" + std::to_string(i);
            if (i % 2 == 0) {
                store.SetInt(key, i);
            } else {
                store.SetString(key, "v" + std::to_string(i));
            }
        }
        if (!store.Flush()) std::abort();
    }
    ~PreferenceFolder() {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    PreferenceFolder(const PreferenceFolder&) = delete;
    PreferenceFolder& operator=(const PreferenceFolder&) = delete;

    fs::path File() const { return _folder / "prefs.json"; }

private:
    fs::path _folder;
};

void BM_PreferenceFileLoad(benchmark::State& state) {
    Match3::Platform::Log::SetEchoToStderr(false);
    const int keys = static_cast<int>(state.range(0));
    const PreferenceFolder folder(keys);
    for (auto _ : state) {
        PreferenceStore store(folder.File());
        if (!store.HasKey("k0")) state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(store);
    }
    state.SetItemsProcessed(state.iterations() * keys);
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder.File()));
}
BENCHMARK(BM_PreferenceFileLoad)->Arg(50'000)->Arg(500'000)->Unit(benchmark::kMillisecond);

void BM_PreferenceFileSave(benchmark::State& state) {
    Match3::Platform::Log::SetEchoToStderr(false);
    const int keys = static_cast<int>(state.range(0));
    const PreferenceFolder folder(keys);
    PreferenceStore store(folder.File());
    for (auto _ : state) {
        if (!store.Flush()) state.SkipWithError("the file was not written");
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_PreferenceFileSave)->Arg(50'000)->Arg(500'000)->Unit(benchmark::kMillisecond);

}  // namespace
