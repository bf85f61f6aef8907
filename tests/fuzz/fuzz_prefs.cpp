// Bytes as the preference file ("prefs.json"). Whatever they are, opening
// never crashes; a file that opens is taken whole, writes back as it read,
// and reopens to the same values; one that does not is kept aside, and only
// the values the store cannot keep are lost.
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/PlayerPrefs.h"

using engine::PlayerPrefs;
using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = fuzzsupport::ScratchFile("prefs.json", bytes);
    std::filesystem::path aside = file;
    aside += ".bad";
    std::error_code ec;
    std::filesystem::remove(aside, ec);

    const bool opened = PlayerPrefs::Open(file);
    if (!opened) {
        // Kept aside byte for byte. A JSON object loses only the keys whose
        // value the store cannot keep; anything else starts from empty.
        Check(engine::FileUtil::ReadFile(aside) == std::string(bytes));
        const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
        if (doc.is_object()) {
            for (const auto& [key, value] : doc.items()) {
                const bool fits = value.is_number_unsigned()
                                      ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                      : value.is_number_integer() &&
                                            value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                            value.get<int64_t>() <= std::numeric_limits<int>::max();
                Check(PlayerPrefs::HasKey(key) == (value.is_string() || fits));
            }
        } else {
            Check(!PlayerPrefs::HasKey("Reg_Gold"));
        }
        PlayerPrefs::Close();
        return 0;
    }
    // Every key of the file is there, with its value.
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    Check(!doc.is_discarded() || size == 0);
    std::map<std::string, nlohmann::json> seen;
    if (!doc.is_discarded()) {
        for (const auto& [key, value] : doc.items()) {
            Check(PlayerPrefs::HasKey(key));
            if (value.is_number_integer())
                Check(PlayerPrefs::HasInt(key) && PlayerPrefs::GetInt(key, 0) == value.get<int>());
            else
                Check(value.is_string() && !PlayerPrefs::HasInt(key));
            seen[key] = value;
        }
    }
    Check(PlayerPrefs::Save());
    PlayerPrefs::Close();
    Check(PlayerPrefs::Open(file));
    for (const auto& [key, value] : seen) {
        if (value.is_number_integer())
            Check(PlayerPrefs::GetInt(key, 0) == value.get<int>());
        else
            Check(PlayerPrefs::HasKey(key) && !PlayerPrefs::HasInt(key));
    }
    PlayerPrefs::Close();
    return 0;
}
