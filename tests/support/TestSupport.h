#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return m_lines; }
    // How many lines contain the text.
    int Count(const std::string& text) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    void Clear() { m_lines.clear(); }

private:
    int m_id;
    std::vector<std::string> m_lines;
};

// Makes a FIFO at `path` and, should anything still wait on it after a few
// seconds (an open of a FIFO blocks until its other end is opened), opens the
// other end so that the test ends and fails instead of hanging for ever.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::filesystem::path path, int seconds = 5);
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;
    // True when something blocked on the FIFO and had to be let go.
    bool rescued() const { return m_rescued; }

private:
    std::filesystem::path m_path;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::atomic<bool> m_rescued{false};
    std::thread m_thread;
};

// The built resource folder that SKYHOP_ASSETS names, or null when it is not
// there (a test that needs it then skips).
const char* BuiltAssets();

// Writes a 16-bit mono PCM tone of `seconds` at 8 kHz: a sound file for tests
// that play sounds without the built resources.
void WriteToneWav(const std::filesystem::path& path, double seconds, double amplitude = 2000.0);

}  // namespace testsupport
