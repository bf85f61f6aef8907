/*
 * Helpers that let tests touch real files, logs and threads without leaving traces behind. Three
 * are scope-bound objects whose destructors undo what their constructors began: a temporary folder
 * is deleted, a log listener removed, a watchdog thread stopped and joined. The free functions
 * find the built resources and write a small sound file byte by byte.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>

namespace testsupport {

FifoWatchdog::FifoWatchdog(std::filesystem::path path, int seconds) : m_path(std::move(path)) {
    if (::mkfifo(m_path.c_str(), 0600) != 0)
        ADD_FAILURE() << "mkfifo " << m_path;
    // The wait gives up the mutex while it sleeps and returns true as soon as m_stopping is set,
    // so a test that finishes in time ends this thread without a rescue.
    m_thread = std::thread([this, seconds] {
        std::unique_lock lock(m_mutex);
        if (m_stop.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stopping; }))
            return;
        m_rescued = true;
        // Both ends at once: a reader and a writer waiting to open are let go alike.
        while (!m_stopping) {
            const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            // Repeats every 50 ms because the code under test may open the FIFO again after being
            // let go once.
            m_stop.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopping; });
        }
    });
}

FifoWatchdog::~FifoWatchdog() {
    {
        // Setting the flag under the mutex keeps the notification from falling between the
        // thread's check of m_stopping and its sleep. The join must come before the members the
        // thread uses are destroyed.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_thread.join();
}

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
    // A test may have taken permissions off the folder, which would stop its removal. The
    // error_code overloads report failures without throwing from a destructor.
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

const char* BuiltAssets() {
    const char* assets = std::getenv("SKYHOP_ASSETS");
    return assets && std::filesystem::exists(std::filesystem::path(assets) / "Atlas") ? assets : nullptr;
}

namespace {
void Put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xff)).put(char(v >> 8));
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, uint16_t(v & 0xffff));
    Put16(out, uint16_t(v >> 16));
}
}  // namespace

// Half a second gives 4000 frames, so 8000 data bytes and a RIFF size of 8036: the 36 counts the
// header bytes after that size field. Amplitude must stay within the signed 16-bit range.
void WriteToneWav(const std::filesystem::path& path, double seconds, double amplitude) {
    const uint32_t rate = 8000, frames = uint32_t(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    Put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        Put16(out, uint16_t(int16_t(amplitude * std::sin(i * 0.2))));
}

}  // namespace testsupport
