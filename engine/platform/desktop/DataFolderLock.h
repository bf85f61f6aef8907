#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The exclusive hold of one process on a data folder: two processes writing
// the same saves and preferences would rename over each other's files and
// read each other's half-written ones. The hold is an advisory lock on a file
// in the folder (flock), so it ends with the process however it ends, even
// killed; the file keeps the holder's process id for the message of the next one.
class DataFolderLock {
public:
    enum class Outcome {
        Held,         // this process holds the folder now
        InUse,        // another process holds it
        CannotWrite,  // the folder or its lock file cannot be made or written
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Makes the folder if needed and takes the lock on `folder`/`fileName`
    // without waiting. `why` says what went wrong (the system's reason, or the
    // holder's process id when known) unless the outcome is Held.
    Outcome Acquire(const std::filesystem::path& folder, const std::string& fileName, std::string& why);
    bool held() const { return m_fd >= 0; }
    // Lets go of the folder (the destructor does the same).
    void Release();

    // Whether some process holds the lock on `folder`/`fileName`, asked without
    // making or changing anything (a reader that takes no hold). The holder's
    // process id, when the file names one, goes into `holder`.
    static bool IsHeld(const std::filesystem::path& folder, const std::string& fileName,
                       std::optional<pid_t>* holder = nullptr);

private:
    int m_fd = -1;
};

}  // namespace engine
