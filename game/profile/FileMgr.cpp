#include "game/profile/FileMgr.h"

#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "game/profile/FileUtils.h"

namespace {

std::filesystem::path& FolderOverride() {
    static std::filesystem::path folder;
    return folder;
}

// A file name from the settings, or the built-in one when the setting would
// put the file anywhere but straight inside the data folder.
std::string FileName(std::string_view settingKey, std::string_view builtIn) {
    std::string name = engine::Settings::Text(settingKey, builtIn);
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
    if (plain)
        return name;
    engine::Debug::LogWarning("FileMgr: setting \"{}\" is not a plain file name; using the built-in one",
                              settingKey);
    return std::string(builtIn);
}

template <typename Save>
auto LoadList(std::string_view what, const std::string& fileName)
    -> std::optional<decltype(Save::m_cArrayData)> {
    Save save;
    std::string why;
    const std::filesystem::path path = FileMgr::getLocalPathFile(fileName);
    switch (FileMgr::ReadSave(path, save, &why)) {
        case FileMgr::ReadState::Missing:
            return std::nullopt;
        case FileMgr::ReadState::Damaged:
            // The file stays as it is until this collection is saved again, so
            // support can still look at it.
            engine::Debug::LogWarning(
                "FileMgr: the {} file {} cannot be read ({}); starting that collection afresh", what,
                path.string(), why);
            return std::nullopt;
        case FileMgr::ReadState::Ok:
            break;
    }
    if (save.m_cArrayData.empty())
        return std::nullopt;
    return std::move(save.m_cArrayData);
}

}  // namespace

std::string FileMgr::AES_KEY() {
    return engine::Settings::Text("save_password", kDefaultAesKey);
}
std::string FileMgr::ITEM_PATH() {
    return FileName("save_item_file", kDefaultItemPath);
}
std::string FileMgr::REWARD_PATH() {
    return FileName("save_reward_file", kDefaultRewardPath);
}
std::string FileMgr::PICTURE_PATH() {
    return FileName("save_picture_file", kDefaultPicturePath);
}
std::string FileMgr::VERSION_PATH() {
    return FileName("save_version_file", kDefaultVersionPath);
}

void FileMgr::SetDataFolder(std::filesystem::path folder) {
    FolderOverride() = std::move(folder);
}

std::filesystem::path FileMgr::DataFolder() {
    if (!FolderOverride().empty())
        return FolderOverride();
    return engine::Device::Get().persistentDataPath();
}

std::filesystem::path FileMgr::getLocalPathFile(std::string_view name) {
    return DataFolder() / std::filesystem::path(std::string(name));
}

bool FileMgr::setItemDataSave(const ItemDataMap* dicData) {
    if (!dicData)
        return false;
    cItemDataSave save;
    for (const auto& [type, list] : *dicData)
        save.m_cArrayData.insert(save.m_cArrayData.end(), list.begin(), list.end());
    return FileUtils::setSaveAES(save, getLocalPathFile(ITEM_PATH()), AES_KEY());
}

bool FileMgr::setPictureDataSave(const PictureDataMap* dicData) {
    if (!dicData)
        return false;
    cPictureDataSave save;
    save.m_cArrayData.reserve(dicData->Count());
    for (const auto& [index, picture] : *dicData)
        save.m_cArrayData.push_back(picture);
    return FileUtils::setSaveAES(save, getLocalPathFile(PICTURE_PATH()), AES_KEY());
}

std::optional<std::vector<cItemData>> FileMgr::getItemDataLoad() {
    return LoadList<cItemDataSave>("inventory", ITEM_PATH());
}

std::optional<std::vector<cRewardData>> FileMgr::getRewardDataLoad() {
    return LoadList<cRewardDataSave>("reward", REWARD_PATH());
}

std::optional<std::vector<cPictureData>> FileMgr::getPictureDataLoad() {
    return LoadList<cPictureDataSave>("picture", PICTURE_PATH());
}

bool FileMgr::setDataDelete(std::string_view strPath) {
    if (strPath.empty())
        return true;
    const std::filesystem::path path = getLocalPathFile(strPath);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && !std::filesystem::remove(path, ec))
        engine::Debug::LogWarning("FileMgr: could not delete {} ({})", path.string(), ec.message());
    return true;
}

bool FileMgr::setDataDeleteAll() {
    setDataDelete(ITEM_PATH());
    setDataDelete(VERSION_PATH());
    setDataDelete(REWARD_PATH());
    setDataDelete(PICTURE_PATH());
    return true;
}
