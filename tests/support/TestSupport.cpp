#include "TestSupport.h"

#include <unistd.h>

#include <atomic>
#include <random>

namespace testsupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    m_path =
        std::filesystem::temp_directory_path() / ("skyhop-test-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

LogCapture::LogCapture()
    : m_id(engine::Debug::AddListener(
          [this](engine::LogLevel, std::string_view line) { m_lines.emplace_back(line); })) {}

LogCapture::~LogCapture() {
    engine::Debug::RemoveListener(m_id);
}

int LogCapture::Count(const std::string& text) const {
    int n = 0;
    for (const auto& line : m_lines)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

}  // namespace testsupport
