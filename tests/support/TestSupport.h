#pragma once
#include <filesystem>
#include <string>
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

// The built resource folder that SKYHOP_ASSETS names, or null when it is not
// there (a test that needs it then skips).
const char* BuiltAssets();

// Writes a 16-bit mono PCM tone of `seconds` at 8 kHz: a sound file for tests
// that play sounds without the built resources.
void WriteToneWav(const std::filesystem::path& path, double seconds, double amplitude = 2000.0);

}  // namespace testsupport
