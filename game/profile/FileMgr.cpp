#include "game/profile/FileMgr.h"

#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "game/profile/FileUtils.h"

namespace {

// An empty path means that no override is set. The function-local static is built on first use, so
// the order in which other statics are initialised does not matter.
std::filesystem::path& FolderOverride() {
    static std::filesystem::path folder;
    return folder;
}

// The other files the game keeps in the data folder. A save written under one
// of these names would replace it (the folder's lock, the preferences) and be
// moved aside with it when either is found damaged.
constexpr std::string_view kGameOwnFiles[] = {"skyhop.lock", "prefs.json",      "skyhop.log", "skyhop.log.1",
                                              "window.json", "analytics.jsonl", "games.json"};

bool IsGameOwnFile(std::string_view name) {
    for (std::string_view own : kGameOwnFiles) {
        // The temporary and set-aside copies of those files belong to them too.
        if (name == own || (name.size() > own.size() && name.substr(0, own.size()) == own &&
                            (name.substr(own.size()) == ".tmp" || name.substr(own.size()) == ".bad")))
            return true;
    }
    return false;
}

// A file name from the settings, or the built-in one when the setting would
// put the file anywhere but straight inside the data folder, or on a file of
// the game's own.
std::string FileName(std::string_view settingKey, std::string_view builtIn) {
    std::string name = engine::Settings::Text(settingKey, builtIn);
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
    if (!plain) {
        engine::Debug::LogWarning("FileMgr: setting \"{}\" is not a plain file name; using the built-in one",
                                  settingKey);
        return std::string(builtIn);
    }
    if (IsGameOwnFile(name)) {
        engine::Debug::LogWarning(
            "FileMgr: setting \"{}\" names the game's own file \"{}\"; using the built-in one", settingKey,
            name);
        return std::string(builtIn);
    }
    return name;
}

// Save files that were there but could not be read in this process. The next
// save of that collection moves such a file aside before it writes, so that
// what the player had is still there for support to look at.
struct DamagedFiles {
    // Guards paths, and stays held while a file is being moved, so a second save of the same file
    // waits for the outcome.
    std::mutex mutex;
    std::set<std::filesystem::path> paths;
};
DamagedFiles& Damaged() {
    static DamagedFiles damaged;
    return damaged;
}

void NoteDamaged(const std::filesystem::path& path) {
    DamagedFiles& d = Damaged();
    std::lock_guard lock(d.mutex);
    d.paths.insert(path);
}

// False when a damaged file is in the way and could not be moved aside:
// writing then would destroy it.
bool KeepDamagedAside(const std::filesystem::path& path) {
    DamagedFiles& d = Damaged();
    std::lock_guard lock(d.mutex);
    // Erasing tests and clears the note in one step. With no note, nothing is in the way and the
    // save goes ahead.
    if (d.paths.erase(path) == 0)
        return true;
    std::string why;
    if (engine::FileUtil::MoveAside(path, FileMgr::kDamagedSuffix, &why)) {
        engine::Debug::LogWarning("FileMgr: the unreadable {} is kept as {}{}", path.string(),
                                  path.filename().string(), FileMgr::kDamagedSuffix);
        return true;
    }
    std::error_code ec;
    // The move also fails when the file has gone in the meantime, for example through
    // setDataDelete; then there is nothing left to protect. symlink_status looks at the entry
    // itself, so a dangling link still counts as being there.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return true;
    // Puts the note back, so the next save tries the move again instead of writing over the file.
    d.paths.insert(path);
    engine::Debug::LogError("FileMgr: the unreadable {} could not be kept aside ({}); it is not written over",
                            path.string(), why);
    return false;
}

// The order matters: when the damaged file cannot be moved aside, the && stops before the write
// and the save reports false.
template <typename Save>
bool SaveList(const Save& save, const std::filesystem::path& path) {
    return KeepDamagedAside(path) && FileUtils::setSaveAES(save, path, FileMgr::AES_KEY());
}

// Missing, damaged and empty files all come back as nullopt, so the caller cannot tell them apart;
// a damaged one also leaves a note for SaveList.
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
            // The file stays as it is; the next save of this collection first
            // moves it aside as "<name>.bad".
            NoteDamaged(path);
            engine::Debug::LogWarning(
                "FileMgr: the {} file {} cannot be read ({}); starting that collection afresh", what,
                path.string(), why);
            return std::nullopt;
        case FileMgr::ReadState::Ok:
            break;
    }
    if (save.m_cArrayData.empty())
        return std::nullopt;
    // The explicit move is needed because a member of a local is not moved from by itself on
    // return; without it the whole list would be copied.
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

// Call this before the first load: damage notes hold full paths, so one made under the old folder
// does not match a file in the new one. An empty path goes back to the device's folder.
void FileMgr::SetDataFolder(std::filesystem::path folder) {
    FolderOverride() = std::move(folder);
}

std::filesystem::path FileMgr::DataFolder() {
    if (!FolderOverride().empty())
        return FolderOverride();
    return engine::Device::Get().persistentDataPath();
}

std::filesystem::path FileMgr::getLocalPathFile(std::string_view name) {
    const std::filesystem::path folder = DataFolder();
    // No data folder: no path at all, rather than a name in the working folder.
    if (folder.empty())
        return {};
    return folder / std::filesystem::path(std::string(name));
}

// A null map, as for a collection not loaded yet, writes nothing and leaves the file as it was. An
// empty map does write, and that file later loads as nullopt.
bool FileMgr::setItemDataSave(const ItemDataMap* dicData) {
    if (!dicData)
        return false;
    cItemDataSave save;
    // The lists are joined in the map's order and the type keys are not stored beside them, so a
    // loader has to regroup the entries itself.
    for (const auto& [type, list] : *dicData)
        save.m_cArrayData.insert(save.m_cArrayData.end(), list.begin(), list.end());
    return SaveList(save, getLocalPathFile(ITEM_PATH()));
}

bool FileMgr::setPictureDataSave(const PictureDataMap* dicData) {
    if (!dicData)
        return false;
    cPictureDataSave save;
    save.m_cArrayData.reserve(dicData->Count());
    for (const auto& [index, picture] : *dicData)
        save.m_cArrayData.push_back(picture);
    return SaveList(save, getLocalPathFile(PICTURE_PATH()));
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

// Returns true in every case; a failed deletion shows up in the log alone.
bool FileMgr::setDataDelete(std::string_view strPath) {
    if (strPath.empty())
        return true;
    const std::filesystem::path path = getLocalPathFile(strPath);
    std::error_code ec;
    // The check passes over missing files and folders without a warning, and the error_code forms
    // report a failure instead of throwing.
    if (std::filesystem::is_regular_file(path, ec) && !std::filesystem::remove(path, ec))
        engine::Debug::LogWarning("FileMgr: could not delete {} ({})", path.string(), ec.message());
    return true;
}

// Deletes under the names the settings give now. Files moved aside earlier carry the damaged
// suffix and are left in place.
bool FileMgr::setDataDeleteAll() {
    setDataDelete(ITEM_PATH());
    setDataDelete(VERSION_PATH());
    setDataDelete(REWARD_PATH());
    setDataDelete(PICTURE_PATH());
    return true;
}
