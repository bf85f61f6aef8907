// The player's collections on disk: what a start costs (loading the three
// save files, and the whole account load with its preference writes) and what
// every inventory or piece change costs (writing the inventory and the
// pictures as a pair, each through a flushed temporary file and a rename).
//
// Sizes are a well-played profile: 2 units and 24 boxes, 30 pictures of 16
// pieces each, every piece owned.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "game/profile/Account.h"
#include "game/profile/FileMgr.h"
#include "game/tables/TableMgr.h"

namespace {

// A data folder of its own for one benchmark, removed afterwards.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyhop-bench-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern)
                                           : std::filesystem::temp_directory_path();
        m_device = std::make_unique<engine::HeadlessDevice>(m_path);
        engine::Device::Set(m_device.get());
        FileMgr::SetDataFolder(m_path);
    }
    ~Scratch() {
        engine::PlayerPrefs::Close();
        FileMgr::SetDataFolder({});
        engine::Device::Set(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::unique_ptr<engine::HeadlessDevice> m_device;
};

ItemDataMap MakeItems() {
    ItemDataMap items;
    items[ED::ItemType::Unit].push_back(cItemData{1, 1, 1, 1, 1});
    items[ED::ItemType::Unit].push_back(cItemData{2, 2, 0, 2, 2});
    for (int32_t i = 0; i < 24; ++i)
        items[ED::ItemType::Box].push_back(cItemData{i == 0 ? 11 : 0, 11 + i, i == 0 ? 1 : 0, 1, 1});
    return items;
}

PictureDataMap MakePictures() {
    PictureDataMap pictures;
    for (int32_t p = 1; p <= 30; ++p) {
        cPictureData record;
        record.m_nUniqueIndex = p;
        for (int32_t s = 0; s < 16; ++s)
            record.m_aryHavedPiece.push_back(p * 100 + s);
        pictures.Set(p, record);
    }
    return pictures;
}

// One change of the inventory or of a piece: both files, as the account writes them.
void BM_SaveCollections(benchmark::State& state) {
    Scratch scratch;
    const ItemDataMap items = MakeItems();
    const PictureDataMap pictures = MakePictures();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FileMgr::setItemDataSave(&items));
        benchmark::DoNotOptimize(FileMgr::setPictureDataSave(&pictures));
    }
}
BENCHMARK(BM_SaveCollections)->Unit(benchmark::kMicrosecond);

// The three loaders of a start, without the tables.
void BM_LoadCollections(benchmark::State& state) {
    Scratch scratch;
    const ItemDataMap items = MakeItems();
    const PictureDataMap pictures = MakePictures();
    FileMgr::setItemDataSave(&items);
    FileMgr::setPictureDataSave(&pictures);
    FileMgr::cRewardDataSave rewards;
    for (int32_t i = 0; i < 26; ++i)
        rewards.m_cArrayData.push_back(cRewardData{101 + i, 2, 0, i < 2 ? 10 : 12, i < 2 ? 0 : 1});
    FileUtils::setSaveAES(rewards, FileMgr::getLocalPathFile(FileMgr::REWARD_PATH()), FileMgr::AES_KEY());
    for (auto _ : state) {
        benchmark::DoNotOptimize(FileMgr::getItemDataLoad());
        benchmark::DoNotOptimize(FileMgr::getRewardDataLoad());
        benchmark::DoNotOptimize(FileMgr::getPictureDataLoad());
    }
}
BENCHMARK(BM_LoadCollections)->Unit(benchmark::kMicrosecond);

// The shipped tables, from SKYHOP_ASSETS or the build's assets folder.
std::filesystem::path AssetsRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto found =
        engine::Resources::FindAssetsRoot(exe.parent_path().parent_path(), "", "SKYHOP_ASSETS");
    return found.folder.value_or(std::filesystem::path());
}

// A returning player's start: the whole account load (collections from the
// files, every number from the preference store, the pair written back).
void BM_AccountLoad(benchmark::State& state) {
    const std::filesystem::path assets = AssetsRoot();
    if (assets.empty()) {
        state.SkipWithError("no assets folder (set SKYHOP_ASSETS)");
        return;
    }
    Scratch scratch;
    engine::Engine::Reset();
    engine::Resources::SetRoot(assets);
    engine::PlayerPrefs::Open(scratch.path() / "prefs.json");
    TableMgr::Instance()->setUp();
    Account::Instance()->setLoad();  // the first start makes the files
    for (auto _ : state) {
        Account::Instance()->setLoad();
        benchmark::DoNotOptimize(Account::Instance()->GOLD());
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_AccountLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
