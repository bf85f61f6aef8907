/*
 * Prints a readable report of a data folder to a stream: the save files first, then damaged copies
 * set aside, the preferences, and the backup left by an import. Save files are decrypted and
 * checked against their record type, while preferences are parsed as plain JSON. A file that is
 * missing or unreadable becomes a line of the report and the dump goes on, so one bad file does
 * not hide the others.
 */
#include "game/profile/SaveInspector.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/FileUtil.h"
#include "game/profile/Account.h"
#include "game/profile/FileMgr.h"
#include "game/profile/FileUtils.h"
#include "game/profile/SaveTransfer.h"

namespace {

// The file's JSON when it decrypts and fits its record; otherwise why not.
template <typename Save>
void DumpFile(std::ostream& out, std::string_view what, const std::filesystem::path& path) {
    out << "  " << what << " (" << path.filename().string() << "): ";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        out << "missing\n";
        return;
    }
    std::string why;
    // Both steps share `why`: a null `json` skips the record check, so the reason printed comes
    // from whichever step failed.
    std::optional<std::string> json = FileUtils::LoadText(path, FileMgr::AES_KEY(), &why);
    Save save;
    if (!json || !FileUtils::FromJsonText(save, *json, &why)) {
        out << "cannot be read: " << why << "\n";
        return;
    }
    // Prints the decrypted text itself, not the record written out again, so members the record
    // type does not know still show up.
    out << *json << "\n";
}

// A damaged save that a later save moved out of its way, when there is one:
// what support most wants to see.
template <typename Save>
void DumpAside(std::ostream& out, std::string_view what, const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    // `+=` appends to the file name without a separator; `/=` would look for a file inside a
    // folder of that name.
    aside += std::string(FileMgr::kDamagedSuffix);
    std::error_code ec;
    // `symlink_status` does not follow links, so a link whose target is gone still counts as
    // present and gets its line in the report.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec)))
        DumpFile<Save>(out, std::string(what) + ", kept aside", aside);
}

// The version record has no reader left; any JSON object will do.
struct AnyObject {
    // Needed only to satisfy the SaveRecord concept; loading calls just FromJson, and FromJsonText
    // has already insisted on an object by then.
    void ToJson(SaveJson::Out&) const {}
    bool FromJson(const SaveJson::In&, std::string*) { return true; }
};

void DumpPrefs(std::ostream& out, const std::filesystem::path& path) {
    out << "preferences (" << path.filename().string() << "):\n";
    std::string why;
    std::optional<std::string> text = engine::FileUtil::ReadFile(path, FileUtils::kMaxFileBytes, &why);
    if (!text) {
        std::error_code ec;
        // The existence test runs only after a failed read, to tell an absent file from one that
        // is there but unreadable.
        out << "  " << (std::filesystem::exists(path, ec) ? "cannot be read: " + why : std::string("missing"))
            << "\n";
        return;
    }
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        out << "  cannot be read: " << (doc.is_discarded() ? "not JSON" : "not a JSON object") << "\n";
        return;
    }
    // Compact JSON keeps each value on one line and shows its kind: the number 5 prints as 5, the
    // text as "5".
    auto value = [](const nlohmann::json& v) {
        return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Remembers the keys printed in the first pass, so the second pass lists only what the account
    // does not know.
    std::set<std::string, std::less<>> shown;
    for (std::string_view key : Account::AllKeys()) {
        shown.emplace(key);
        auto it = doc.find(key);
        out << "  " << key;
        if (it == doc.end())
            out << " (missing)\n";
        else
            out << " = " << value(*it) << "\n";
    }
    bool header = false;
    for (const auto& [key, v] : doc.items()) {
        if (shown.count(key))
            continue;
        if (!header) {
            out << "other keys:\n";
            header = true;
        }
        // Unknown keys come from the file, so they are printed as quoted JSON strings, with line
        // breaks and control characters escaped.
        out << "  " << nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << " = " << value(v) << "\n";
    }
}

}  // namespace

int DumpSaves(const std::filesystem::path& dataDir, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        out << "no data folder at " << dataDir.string() << "\n";
        return 1;
    }
    out << "data folder: " << dataDir.string() << "\n";
    out << "save files:\n";
    DumpFile<FileMgr::cItemDataSave>(out, "inventory", dataDir / FileMgr::ITEM_PATH());
    DumpFile<FileMgr::cRewardDataSave>(out, "reward records", dataDir / FileMgr::REWARD_PATH());
    DumpFile<FileMgr::cPictureDataSave>(out, "pictures", dataDir / FileMgr::PICTURE_PATH());
    DumpFile<AnyObject>(out, "version", dataDir / FileMgr::VERSION_PATH());
    DumpAside<FileMgr::cItemDataSave>(out, "inventory", dataDir / FileMgr::ITEM_PATH());
    DumpAside<FileMgr::cRewardDataSave>(out, "reward records", dataDir / FileMgr::REWARD_PATH());
    DumpAside<FileMgr::cPictureDataSave>(out, "pictures", dataDir / FileMgr::PICTURE_PATH());
    DumpPrefs(out, dataDir / "prefs.json");
    const std::filesystem::path prefsAside = dataDir / "prefs.json.bad";
    if (std::filesystem::exists(std::filesystem::symlink_status(prefsAside, ec)))
        DumpPrefs(out, prefsAside);
    // The backup holds no version record, as that file does not travel. "missing" here means the
    // file was absent before the last import.
    const std::filesystem::path backup = dataDir / SaveTransfer::kBackupFolder;
    if (std::filesystem::is_directory(backup, ec)) {
        out << "backup (what the last import replaced, in " << backup.string() << "):\n";
        DumpFile<FileMgr::cItemDataSave>(out, "inventory", backup / FileMgr::ITEM_PATH());
        DumpFile<FileMgr::cRewardDataSave>(out, "reward records", backup / FileMgr::REWARD_PATH());
        DumpFile<FileMgr::cPictureDataSave>(out, "pictures", backup / FileMgr::PICTURE_PATH());
        DumpPrefs(out, backup / "prefs.json");
    }
    return 0;
}
