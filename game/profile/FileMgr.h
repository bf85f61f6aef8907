#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/ED.h"
#include "game/profile/FileUtils.h"
#include "game/profile/OrderedDictionary.h"
#include "game/profile/SaveJson.h"
#include "game/profile/cItemData.h"
#include "game/profile/cPictureData.h"
#include "game/profile/cRewardData.h"

// The inventory by item type, in the order the types were first added.
using ItemDataMap = OrderedDictionary<ED::ItemType, std::vector<cItemData>>;
// The reward records by item type.
using RewardDataMap = OrderedDictionary<ED::ItemType, std::vector<cRewardData>>;
// The owned pieces by picture index.
using PictureDataMap = OrderedDictionary<int32_t, cPictureData>;

// Names the save files and moves the player's collections between memory and
// disk, one whole file per collection. The single numbers (gold, scores,
// settings) are not here: they live in the preference store.
//
// The password and the file names are fixed by the files players already
// have; they are settings only so that a build for another store could use
// its own, and their defaults are the names every earlier build used.
class FileMgr {
public:
    FileMgr() = delete;

    // The records each file holds exactly one of.
    struct cItemDataSave {
        std::vector<cItemData> m_cArrayData;
        void ToJson(SaveJson::Out& object) const {
            SaveJson::WriteRecordArray(object, "m_cArrayData", m_cArrayData);
        }
        bool FromJson(const SaveJson::In& object, std::string* why) {
            return SaveJson::ReadRecordArray(object, "m_cArrayData", m_cArrayData, why);
        }
    };
    struct cRewardDataSave {
        std::vector<cRewardData> m_cArrayData;
        void ToJson(SaveJson::Out& object) const {
            SaveJson::WriteRecordArray(object, "m_cArrayData", m_cArrayData);
        }
        bool FromJson(const SaveJson::In& object, std::string* why) {
            return SaveJson::ReadRecordArray(object, "m_cArrayData", m_cArrayData, why);
        }
    };
    struct cPictureDataSave {
        std::vector<cPictureData> m_cArrayData;
        void ToJson(SaveJson::Out& object) const {
            SaveJson::WriteRecordArray(object, "m_cArrayData", m_cArrayData);
        }
        bool FromJson(const SaveJson::In& object, std::string* why) {
            return SaveJson::ReadRecordArray(object, "m_cArrayData", m_cArrayData, why);
        }
    };

    // Built-in values of the settings below.
    static constexpr std::string_view kDefaultAesKey = "qivrotal";
    static constexpr std::string_view kDefaultItemPath = "gkwlakffkslRk";
    static constexpr std::string_view kDefaultRewardPath = "dlrjfanjgkfjqhk";
    static constexpr std::string_view kDefaultPicturePath = "qkqhajdrogotkaakfalwkf";
    static constexpr std::string_view kDefaultVersionPath = "ghkrdlsgkwlak";
    // Appended to the name of a save file that could not be read, when it is
    // moved out of the way of a new save.
    static constexpr std::string_view kDamagedSuffix = ".bad";

    // The password of every save file ("save_password"). Never log it.
    static std::string AES_KEY();
    // File names ("save_item_file", "save_reward_file", "save_picture_file",
    // "save_version_file"). A setting that is not a plain file name falls
    // back to the built-in one.
    static std::string ITEM_PATH();
    static std::string REWARD_PATH();
    static std::string PICTURE_PATH();
    // A version record no build reads any more; it is only ever deleted.
    static std::string VERSION_PATH();

    // Where the save files live: the folder set here, else the device's data folder.
    static void SetDataFolder(std::filesystem::path folder);
    static std::filesystem::path DataFolder();
    // The full path of the save file of that name.
    static std::filesystem::path getLocalPathFile(std::string_view name);

    // Writes every entry, type by type in the map's order. A failure is logged
    // by the codec; the result is only for those who want to know.
    static bool setItemDataSave(const ItemDataMap* dicData);
    // Writes every record in the map's order; nothing when there is no map yet.
    static bool setPictureDataSave(const PictureDataMap* dicData);

    // The saved entries in file order, or nullopt when the file is missing,
    // damaged or holds none. A damaged file is logged once and left alone;
    // the next save of that collection first renames it to "<name>.bad"
    // (replacing an older one), so it is never simply written over.
    static std::optional<std::vector<cItemData>> getItemDataLoad();
    static std::optional<std::vector<cRewardData>> getRewardDataLoad();
    static std::optional<std::vector<cPictureData>> getPictureDataLoad();

    // Deletes the save file of that name when it exists. Always true.
    static bool setDataDelete(std::string_view strPath);
    // Deletes the inventory, version, reward and picture files. Always true.
    static bool setDataDeleteAll();

    // How a save file reads, for the loaders and the save inspector.
    enum class ReadState { Ok, Missing, Damaged };
    template <typename Save>
    static ReadState ReadSave(const std::filesystem::path& path, Save& save, std::string* why) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            return ReadState::Missing;
        return FileUtils::setLoadAES(save, path, AES_KEY(), why) ? ReadState::Ok : ReadState::Damaged;
    }
};
