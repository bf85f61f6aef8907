/*
 * Gives tests surroundings of their own and undoes the changes afterwards: a temporary folder,
 * file contents read and written byte for byte, a record of log lines and an environment variable.
 * The three classes act in their constructors and undo it in their destructors, so a test only has
 * to keep the object in scope. None can be copied, because a copy would undo the same change a
 * second time.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace core_services_test {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyhop-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name only after the
        // call.
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Only the folder itself gets owner access back, so one that a test made read-only can
        // still be emptied. The error_code overloads report through ec, which keeps a failed
        // removal from throwing out of the destructor.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return m_path / rel; }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that can't be opened gives nullopt, while an empty file gives an empty string, so a test
// can tell the two apart.
inline std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every line logged while it lives.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        // The listener holds this, so the object must stay at one address until the destructor
        // removes it by m_id. The text is copied because a string_view doesn't own its characters.
        m_id = engine::Debug::AddListener([this](engine::LogLevel level, std::string_view text) {
            m_lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Debug::RemoveListener(m_id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return m_lines; }
    std::size_t count() const { return m_lines.size(); }
    bool Contains(std::string_view needle) const {
        for (const Line& line : m_lines) {
            if (line.text.find(needle) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string All() const {
        std::string all;
        for (const Line& line : m_lines)
            all += line.text + "\n";
        return all;
    }
    void Clear() { m_lines.clear(); }

private:
    int m_id = 0;
    std::vector<Line> m_lines;
};

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // The old value is copied before setenv or unsetenv can invalidate the pointer. A variable
        // that was unset leaves m_old empty and is unset again at the end, while one set to an
        // empty string gets that string back.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace core_services_test
