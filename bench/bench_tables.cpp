// Start-up cost of the data tables: all seven read from the resource folder
// and parsed, as the start scene does once per process, and the parsing alone
// from text already in memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Resources.h"
#include "game/tables/TableMgr.h"

namespace {

// Each name is both the CSV's base name and a key whose position must match the list at the same
// index in BM_ParseAllTables; reordering one without the other parses a file into the wrong list
// type.
const char* const kTables[] = {"ItemTable",    "RewardTable", "ItemStringTable", "StringTable",
                               "PictureTable", "PieceTable",  "SoundTable"};

// The built resource folder: SKYHOP_ASSETS, else build/assets from the project root.
std::filesystem::path AssetsRoot() {
    // A variable that is set but empty counts as unset, so the relative fallback applies, resolved
    // against the working directory.
    if (const char* env = std::getenv("SKYHOP_ASSETS"); env && *env)
        return env;
    return "build/assets";
}

void BM_LoadAllTables(benchmark::State& state) {
    engine::Debug::SetConsoleEnabled(false);  // a table not built yet logs on every pass
    engine::Resources::SetRoot(AssetsRoot());
    std::size_t rows = 0;
    for (auto _ : state) {
        // The teardown is kept out of the measurement, while creating the manager again in
        // Instance() is timed with the load.
        state.PauseTiming();
        engine::Engine::Reset();  // a fresh process: no TableMgr yet
        state.ResumeTiming();
        TableMgr& tables = *TableMgr::Instance();
        tables.setUp();
        // Assigned, not accumulated, so the counter after the loop shows the rows of a single
        // load.
        rows = tables.ItemTable().Count() + tables.RewardTable().Count() + tables.ItemStrTable().Count() +
               tables.StrTable().Count() + tables.PictureTable().Count() + tables.PieceTable().Count() +
               tables.SoundTable().Count();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    engine::Engine::Reset();
    engine::Debug::SetConsoleEnabled(true);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMicrosecond);

void BM_ParseAllTables(benchmark::State& state) {
    engine::Debug::SetConsoleEnabled(false);
    // Filled before the timed loop, which keeps disk reads out of the parsing figure.
    std::vector<std::pair<std::string, std::string>> texts;
    std::size_t bytes = 0;
    for (const char* name : kTables) {
        std::optional<std::string> text = engine::FileUtil::ReadFile(
            AssetsRoot() / "Data" / (std::string(name) + ".csv"), engine::FileUtil::kDefaultReadLimit,
            nullptr, engine::FileUtil::Links::Follow);
        // An unreadable file is skipped and the run goes on: with five of the seven found,
        // "tables" reports 5 and the throughput covers those five texts.
        if (!text)
            continue;
        bytes += text->size();
        texts.emplace_back(name, std::move(*text));
    }
    for (auto _ : state) {
        // Declared inside the loop so that each pass parses into new lists; their construction and
        // destruction are timed as well.
        ItemTableList item;
        RewardTableList reward;
        ItemStringTableList itemStr;
        StringTableList str;
        PictureTableList picture;
        PieceTableList piece;
        SoundTableList sound;
        BaseTableList* lists[] = {&item, &reward, &itemStr, &str, &picture, &piece, &sound};
        for (const auto& [name, text] : texts) {
            // With all seven texts this makes 49 name comparisons a pass.
            for (std::size_t i = 0; i < std::size(kTables); ++i) {
                if (name == kTables[i])
                    TableMgr::setReadTable(*lists[i], name, text);
            }
        }
        benchmark::DoNotOptimize(str.Count());
    }
    // The byte sum covers one pass, hence the multiplication by the iterations.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["tables"] = static_cast<double>(texts.size());
    engine::Debug::SetConsoleEnabled(true);
}
BENCHMARK(BM_ParseAllTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
