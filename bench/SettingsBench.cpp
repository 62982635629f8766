// Settings store: what a write and a read cost the calling (main) thread, and how
// long a durable commit takes end to end. The data folder is a fresh temporary one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/EncryptedSettingsStore.h"
#include "engine/SettingsStore.h"

using namespace engine;

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "freefall-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const char* name) const { return (std::filesystem::path(m_path) / name).string(); }

private:
    std::string m_path;
};

const std::string BENCH_KEY(64, 'c');

template <class Store>
Store MakeStore(const ScratchFolder& folder) {
    if constexpr (std::is_same_v<Store, EncryptedSettingsStore>)
        return Store(folder.File("settings.db"), BENCH_KEY);
    else
        return Store(folder.File("settings.db"));
}

// The cost a tutorial flag written during play puts on the frame.
template <class Store>
void SettingsSetInt(benchmark::State& state) {
    ScratchFolder folder;
    Store store = MakeStore<Store>(folder);
    store.SetInt("MoveTutorial", 0);
    int value = 0;
    for (auto _ : state) store.SetInt("MoveTutorial", ++value);
}

// End to end: the write and its durable commit (the writer thread's fsync).
template <class Store>
void SettingsSetIntAndFlush(benchmark::State& state) {
    ScratchFolder folder;
    Store store = MakeStore<Store>(folder);
    store.SetInt("MoveTutorial", 0);
    int value = 0;
    for (auto _ : state) {
        store.SetInt("MoveTutorial", ++value);
        store.Flush();
    }
}

template <class Store>
void SettingsGetInt(benchmark::State& state) {
    ScratchFolder folder;
    Store store = MakeStore<Store>(folder);
    for (int i = 0; i < 64; ++i) store.SetInt("Key" + std::to_string(i), i);
    const std::string key = "Key42";
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key));
}

template <class Store>
void SettingsGetString(benchmark::State& state) {
    ScratchFolder folder;
    Store store = MakeStore<Store>(folder);
    store.SetString("AppVersion", "1.2.3");
    const std::string key = "AppVersion";
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString(key));
}

}  // namespace

BENCHMARK(SettingsSetInt<SettingsStore>)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(SettingsSetInt<EncryptedSettingsStore>)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(SettingsSetIntAndFlush<SettingsStore>)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(SettingsGetInt<SettingsStore>)->Unit(benchmark::kNanosecond);
BENCHMARK(SettingsGetInt<EncryptedSettingsStore>)->Unit(benchmark::kNanosecond);
BENCHMARK(SettingsGetString<SettingsStore>)->Unit(benchmark::kNanosecond);
