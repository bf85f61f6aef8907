#pragma once
// Shared by the fuzz targets: a failed property stops the fuzzer with the
// input that broke it, and loaders that only read files get their bytes from
// one scratch file per process.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

namespace fuzzsupport {

inline void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The loaders log every bad input; the fuzzer's own output is what matters.
inline void Quiet() {
    static const bool quiet = (engine::Debug::SetConsoleEnabled(false), true);
    (void)quiet;
}

// A folder of this process's own, in memory where the system has one.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path dir = base / ("skyhop-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir, ec);
        return dir;
    }();
    return folder;
}

// Writes the bytes as the file `name` in the scratch folder.
inline std::filesystem::path ScratchFile(std::string_view name, std::string_view bytes) {
    const std::filesystem::path path = ScratchFolder() / std::string(name);
    Check(engine::FileUtil::WriteFileAtomic(path, bytes));
    return path;
}

}  // namespace fuzzsupport
