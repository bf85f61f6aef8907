#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The preference store: small integers and texts under string keys, kept in
// one JSON file in the data folder ("prefs.json"). Every change is written
// through at once and crash-safely, so a value set just before the game is
// killed is there on the next start.
//
// A key holds one value: setting a text over an integer replaces it, and
// reading a key as the other type returns the default. Keys and texts are
// UTF-8. Until Open is called (and after Close) the store lives in memory only.
// Main thread use is expected; calls are nevertheless serialised.
class PlayerPrefs {
public:
    // Loads `file`, or starts empty when it does not exist. A damaged file is
    // logged, renamed to "<name>.bad" (replacing an older one) and the store
    // starts empty. Returns false only when the file was damaged or unreadable.
    static bool Open(const std::filesystem::path& file);
    // Forgets every value and detaches from the file (which stays as written).
    static void Close();
    static bool IsOpen();
    static std::filesystem::path FilePath();

    static void SetInt(std::string_view key, int value);
    // The integer under `key`, or `defaultValue` when the key is missing or holds a text.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    // The text under `key`, or `defaultValue` when the key is missing or holds an integer.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    // True when the key holds an integer (false when it is missing or a text).
    static bool HasInt(std::string_view key);
    // For the owner of keys that hold a value of the wrong type: the file is
    // kept aside as "<name>.bad", as a damaged file is, those keys are dropped
    // (they read as missing) and every other value is kept and written. `why`
    // ends the log line ("hold texts, not numbers").
    static void DropDamagedKeys(const std::vector<std::string>& keys, std::string_view why);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store again. Changes are already written through, so this only
    // matters after a write has failed (the values were kept in memory).
    // Returns true when the file now holds every value (or no file is open).
    static bool Save();

    // Holds the writes of a burst of changes (the defaults an account sets on
    // its first start) and writes the file once, when the last batch ends:
    // one crash-safe write instead of one per key. Values read back at once as
    // always; only the file lags, for the length of the batch.
    class WriteBatch {
    public:
        WriteBatch();
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;
    };
};

}  // namespace engine
