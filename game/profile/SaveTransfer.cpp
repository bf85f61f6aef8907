/*
 * Packs the travelling files of a data folder into one JSON text and unpacks such a text into a
 * folder again. Both directions go through `Contents`, a map from file name to text in which an
 * empty value means the file does not exist. Export reads the folder into that map and wraps it
 * with a checksum; Import checks the whole text, saves the present files to the backup folder, and
 * only then writes. Save texts stay encrypted throughout: they are decrypted only to check them.
 */
#include "game/profile/SaveTransfer.h"

#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/FileUtil.h"
#include "game/profile/Checksum.h"
#include "game/profile/FileMgr.h"
#include "game/profile/FileUtils.h"

namespace {

// Import compares this text exactly, so changing it makes every file exported before unreadable.
constexpr const char* kFormat = "skyhop save";
constexpr const char* kPrefsFile = "prefs.json";

// A save file's text must decrypt to its collection's JSON.
template <typename Save>
bool IsSave(const std::string& text, std::string& why) {
    // The filled record is thrown away; only whether it could be filled counts. The text that gets
    // stored is the original one.
    std::optional<std::string> json = FileUtils::Decrypt(text, FileMgr::AES_KEY(), &why);
    Save save;
    return json && FileUtils::FromJsonText(save, *json, &why);
}

// Picks the check by local file name; a name that matches none of the four is refused. On failure
// `why` is worded to follow "the saved game is damaged: ".
bool Checks(const std::string& name, const std::string& text, std::string& why) {
    if (name == kPrefsFile) {
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            why = "its preferences are not a JSON object";
            return false;
        }
        // Whole numbers and texts pass; 1.5, true, null and nested values do not. An empty object
        // passes.
        for (const auto& [key, value] : doc.items())
            if (!value.is_number_integer() && !value.is_string()) {
                why = "its preference \"" + key + "\" is neither a number nor a text";
                return false;
            }
        return true;
    }
    bool ok = false;
    if (name == FileMgr::ITEM_PATH())
        ok = IsSave<FileMgr::cItemDataSave>(text, why);
    else if (name == FileMgr::REWARD_PATH())
        ok = IsSave<FileMgr::cRewardDataSave>(text, why);
    else if (name == FileMgr::PICTURE_PATH())
        ok = IsSave<FileMgr::cPictureDataSave>(text, why);
    if (!ok)
        why = "its save \"" + name + "\" cannot be read (" + why + ")";
    return ok;
}

// What is at each name now: its text, or nothing.
using Contents = std::map<std::string, std::optional<std::string>>;

// Reads the files named by FileNames. An absent file is recorded as an empty value rather than
// left out, because WriteAll needs that entry to remove the file at the destination.
bool ReadAll(const std::filesystem::path& dir, Contents& out, std::string& why) {
    for (const std::string& name : SaveTransfer::FileNames()) {
        std::error_code ec;
        const std::filesystem::path path = dir / name;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            out[name] = std::nullopt;
            continue;
        }
        std::string readWhy;
        std::optional<std::string> text =
            engine::FileUtil::ReadFile(path, FileUtils::kMaxFileBytes, &readWhy);
        if (!text) {
            why = name + " cannot be read (" + (readWhy.empty() ? "not a regular file" : readWhy) + ")";
            return false;
        }
        out[name] = std::move(text);
    }
    return true;
}

// Puts `contents` in `dir`: each file written crash-safe, the missing ones removed.
bool WriteAll(const std::filesystem::path& dir, const Contents& contents, std::string& why) {
    // Stops at the first failure, with the files before it already changed; undoing that is up to
    // the caller. Removing a file that is not there is no error, so an empty value is fine for a
    // folder that never had it.
    for (const auto& [name, text] : contents) {
        std::error_code ec;
        if (!text) {
            std::filesystem::remove(dir / name, ec);
            if (ec) {
                why = name + ": " + ec.message();
                return false;
            }
        } else if (!engine::FileUtil::WriteFileAtomic(dir / name, *text, &why)) {
            why = name + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace

// The order matters: Export and Import pair these names by index with their `roles` arrays, so all
// three lists must change together.
std::vector<std::string> SaveTransfer::FileNames() {
    return {kPrefsFile, FileMgr::ITEM_PATH(), FileMgr::REWARD_PATH(), FileMgr::PICTURE_PATH()};
}

std::optional<std::string> SaveTransfer::Export(const std::filesystem::path& dataDir,
                                                std::string_view gameVersion, std::string& why) {
    Contents contents;
    if (!ReadAll(dataDir, contents, why))
        return std::nullopt;
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    // By role, not by name: the names are settings, and may differ where it is read.
    const char* roles[] = {"preferences", "inventory", "rewards", "pictures"};
    const std::vector<std::string> names = FileNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& text = contents[names[i]];
        // A missing file is written as null, not skipped, since Import requires every role to be
        // present.
        files[roles[i]] = text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
    }
    nlohmann::ordered_json body;
    // For information only: Import does not look at the game version, just at `format_version`.
    body["version"] = std::string(gameVersion);
    body["files"] = std::move(files);
    // The body is embedded as a string, not as a nested object, so the checksum covers exact bytes
    // and does not depend on how a JSON library would write the object out again.
    const std::string bodyText = body.dump();
    nlohmann::ordered_json file;
    file["format"] = kFormat;
    file["format_version"] = kFormatVersion;
    file["sha256"] = Sha256Hex(bodyText);
    file["body"] = bodyText;
    return file.dump() + "\n";
}

bool SaveTransfer::Import(const std::filesystem::path& dataDir, std::string_view text, std::string& why) {
    // Checked before parsing, so an oversized text costs no parsing work. The limit is 64 MiB,
    // 67,108,864 bytes.
    if (text.size() > kMaxBytes) {
        why = "the file is too large to be a saved game";
        return false;
    }
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    // Each `contains` must come before its lookup: `[]` on a const JSON object requires the key to
    // exist.
    if (file.is_discarded() || !file.is_object() || !file.contains("format") || file["format"] != kFormat) {
        why = file.is_discarded() ? "the file is not a saved game (damaged or cut short)"
                                  : "the file is not a saved game";
        return false;
    }
    // Only the exact version is accepted, so raising kFormatVersion also shuts out older exports
    // unless this test changes too.
    if (!file.contains("format_version") || file["format_version"] != kFormatVersion) {
        why = "the saved game is of another format, which this version cannot read";
        return false;
    }
    if (!file.contains("body") || !file["body"].is_string() || !file.contains("sha256") ||
        file["sha256"] != Sha256Hex(file["body"].get<std::string>())) {
        why = "the saved game is damaged (its checksum does not match)";
        return false;
    }
    // A body that does not parse comes back as a discarded value, which is not an object, so the
    // next test rejects it.
    const nlohmann::json body = nlohmann::json::parse(file["body"].get<std::string>(), nullptr, false);
    const char* roles[] = {"preferences", "inventory", "rewards", "pictures"};
    const std::vector<std::string> names = FileNames();
    Contents incoming;
    if (!body.is_object() || !body.contains("files") || !body["files"].is_object() ||
        body["files"].size() != names.size()) {
        why = "the saved game is damaged (its collections are not all there)";
        return false;
    }
    // Turns roles back into local names: "inventory" at index 1 becomes whatever ITEM_PATH is
    // here, even if the exporting side named that file differently.
    for (size_t i = 0; i < names.size(); ++i) {
        const nlohmann::json& files = body["files"];
        if (!files.contains(roles[i]) || !(files[roles[i]].is_null() || files[roles[i]].is_string())) {
            why = std::string("the saved game is damaged (no ") + roles[i] + ")";
            return false;
        }
        // Null means the exporting folder had no such file, so the import removes the one here.
        if (files[roles[i]].is_null()) {
            incoming[names[i]] = std::nullopt;
            continue;
        }
        std::string text = files[roles[i]].get<std::string>();
        std::string checkWhy;
        if (!Checks(names[i], text, checkWhy)) {
            why = "the saved game is damaged: " + checkWhy;
            return false;
        }
        incoming[names[i]] = std::move(text);
    }

    // What is there now goes beside it first, then everything is replaced.
    Contents current;
    // Kept in memory as well as in the backup folder, as it is also the source for putting files
    // back if the import fails midway.
    if (!ReadAll(dataDir, current, why)) {
        why = "the data folder's " + why + "; nothing was imported";
        return false;
    }
    const std::filesystem::path backup = dataDir / kBackupFolder;
    // Replaces the previous backup, including removing files that are absent now, so after success
    // the folder mirrors the state just before this import.
    if (!WriteAll(backup, current, why)) {
        why = "the backup could not be written (" + why + "); nothing was imported";
        return false;
    }
    if (!WriteAll(dataDir, incoming, why)) {
        std::string restoreWhy;
        // Writes back all the files, not only those already replaced, and removes any that did not
        // exist before the import.
        if (!WriteAll(dataDir, current, restoreWhy))
            why += "; and putting the old files back failed too (" + restoreWhy + "); they are in " +
                   backup.string();
        why = "the saved game could not be written (" + why + "); the data folder is as it was";
        return false;
    }
    return true;
}
