// Bad bytes in a save file must never crash the game or lose a good save:
// this drives the loader's whole way in, Base64 -> AES -> JSON -> records.
//
// The first byte picks the way in, so the fuzzer reaches the JSON reader
// without having to guess a valid cipher text first:
//   0  the bytes are a save file's contents;
//   1  the bytes are the decrypted JSON (encrypted here, then loaded);
//   2  the bytes are Base64 text (decoding must be exact and canonical).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/FileMgr.h"
#include "game/profile/FileUtils.h"

namespace {

constexpr std::string_view kKey = FileMgr::kDefaultAesKey;

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// Whatever loads must write back to text that loads to the same record.
template <typename Save>
void LoadRecords(std::string_view json) {
    Save save;
    if (!FileUtils::FromJsonText(save, json))
        return;
    const std::string written = FileUtils::ToJsonText(save);
    Save again;
    Check(FileUtils::FromJsonText(again, written));
    Check(FileUtils::ToJsonText(again) == written);
    Check(FileUtils::Decrypt(FileUtils::Encrypt(written, kKey), kKey) == written);
}

void LoadAll(std::string_view json) {
    LoadRecords<FileMgr::cItemDataSave>(json);
    LoadRecords<FileMgr::cRewardDataSave>(json);
    LoadRecords<FileMgr::cPictureDataSave>(json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            std::string why;
            if (std::optional<std::string> json = FileUtils::Decrypt(bytes, kKey, &why))
                LoadAll(*json);
            else
                Check(!why.empty());
            break;
        }
        case 1: {
            const std::string file = FileUtils::Encrypt(bytes, kKey);
            Check(!file.empty() && file.size() % 4 == 0);
            Check(FileUtils::Decrypt(file, kKey) == std::string(bytes));
            LoadAll(bytes);
            break;
        }
        default: {
            if (std::optional<std::string> decoded = FileUtils::FromBase64(bytes))
                Check(FileUtils::ToBase64(*decoded) == bytes);
            break;
        }
    }
    return 0;
}
