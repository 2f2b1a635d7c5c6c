// The settings at every move: SaveKeeper asks them to be stored after each move, and a player may
// hold a record for every picture and piece count. With nothing changed the call must cost next to
// nothing however many records there are; a new record writes the whole file once. The storage
// here keeps the bytes in memory, so only the game's own work is measured.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "platform/Storage.h"
#include "save/Settings.h"

using namespace tess;

namespace {

class MemoryStorage : public Storage {
  public:
    std::map<std::string, std::string> files;
    std::optional<std::string> Read(const std::string& name) override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    bool Write(const std::string& name, const std::string& bytes) override {
        files[name] = bytes;
        return true;
    }
    bool Remove(const std::string& name) override { return files.erase(name), true; }
};

// range(0): records held; range(1): 1 when each call follows a new record.
void BM_StoreSettingsAfterAMove(benchmark::State& state) {
    auto storage = std::make_unique<MemoryStorage>();
    Settings held;
    for (int64_t p = 0; p < state.range(0); ++p)
        held.Submit("picture " + std::to_string(p / 16), int32_t(2 + p % 16), 100, 50);
    storage->files[Settings::kFile] = held.ToJson();
    MemoryStorage* memory = storage.get();
    Storage::Install(std::move(storage));
    Settings::ResetForTests();
    Settings& current = Settings::Current();
    int32_t moves = 49;
    for (auto _ : state) {
        if (state.range(1)) current.Submit("picture 0", 2, 1, moves--);
        if (!Settings::Store()) state.SkipWithError("not stored");
    }
    state.counters["file_bytes"] = double(memory->files[Settings::kFile].size());
    Storage::Install(nullptr);
    Settings::ResetForTests();
}
BENCHMARK(BM_StoreSettingsAfterAMove)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
