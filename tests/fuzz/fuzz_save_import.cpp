// Bytes as an exported save (`skyhop save import FILE`). Whatever they are,
// importing never crashes; a refused file leaves the data folder as it was,
// and an accepted one leaves a folder that exports what it imported.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/FileUtil.h"
#include "game/profile/SaveTransfer.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path folder = fuzzsupport::ScratchFolder() / "import";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::string prefs = "{\"Reg_Gold\":7}";
    Check(engine::FileUtil::WriteFileAtomic(folder / "prefs.json", prefs));

    std::string why;
    if (!SaveTransfer::Import(folder, bytes, why)) {
        Check(!why.empty());
        Check(engine::FileUtil::ReadFile(folder / "prefs.json") == prefs);
        Check(!std::filesystem::exists(folder / SaveTransfer::kBackupFolder));
        return 0;
    }
    Check(engine::FileUtil::ReadFile(folder / SaveTransfer::kBackupFolder / "prefs.json") == prefs);
    const std::optional<std::string> exported = SaveTransfer::Export(folder, "fuzz", why);
    Check(exported.has_value());
    Check(SaveTransfer::Import(folder, *exported, why));
    return 0;
}
