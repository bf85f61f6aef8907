#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Progress that travels: one file with the preferences and every save
// collection of a data folder, versioned and with a checksum, which the
// desktop writes and reads with `skyhop save export/import` and the page
// downloads and loads from its options. The same file serves both.
class SaveTransfer {
public:
    static constexpr int kFormatVersion = 1;
    // The folder in the data folder where an import keeps what it replaced.
    static constexpr const char* kBackupFolder = "backup";
    static constexpr size_t kMaxBytes = 64u << 20;

    // The data folder's files that travel: the preferences and the save files
    // (named by the settings).
    static std::vector<std::string> FileNames();

    // The export file's text; nullopt with the reason when a file that is
    // there cannot be read (a damaged save goes as it is: it is the player's).
    static std::optional<std::string> Export(const std::filesystem::path& dataDir,
                                             std::string_view gameVersion, std::string& why);

    // Checks `text` whole (format, checksum, every save decrypting to its
    // collection and the preferences reading as preferences) before anything
    // is touched; then keeps the folder's files in kBackupFolder and replaces
    // all of them, or, when a write fails, puts every one back. False with
    // the reason, and the folder as it was, otherwise.
    static bool Import(const std::filesystem::path& dataDir, std::string_view text, std::string& why);
};
