/*
 * Turns raw RGBA pixels into PNG files inside a named album folder, and finds the desktop's
 * pictures folder by asking a helper program. A save encodes in memory first, cleans both names,
 * writes a temporary file and only then claims a free final name, so a failure at an early step
 * leaves no picture behind. Finding the folder is separate: the caller passes a folder to the
 * save, and the helper's output is interpreted by a function that touches no process or disk.
 */
#include "engine/device/PictureAlbum.h"

#include <fcntl.h>
#include <spawn.h>
#include <stb/stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

extern char** environ;

namespace engine {

namespace {

// stb calls this with each piece of output; context is the std::string that EncodePNG passed in,
// and pieces are appended in the order they come.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// The standard output of a program started without a shell, at most `limit`
// bytes; empty when it cannot start or fails.
std::string RunForOutput(const char* program, std::vector<std::string> args, size_t limit = 4096) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the write end becomes standard output and the read end is closed; error output
    // is dropped so it does not mix with the game's own.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string name(program);
    std::vector<char*> argv{name.data()};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed before reading starts. While it stayed open, read would
    // never report the end of the output and the loop would hang.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (started == 0) {
        char buf[512];
        for (;;) {
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            // Reading goes on past the limit so that the child is not stuck on a full pipe. The
            // last append may overshoot: with 4095 bytes held and 512 more read, out has 4607, and
            // the final substr cuts it to 4096.
            if (out.size() < limit)
                out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fds[0]);
    if (started != 0)
        return {};
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Output counts only after a normal exit with code 0; a crash or an error code discards
    // whatever was printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return out.substr(0, limit);
}

}  // namespace

std::string PictureAlbum::EncodePNG(int width, int height, const std::vector<uint8_t>& rgba) {
    // The signs are checked before the casts, since a negative int would become a huge size_t. A 2
    // x 3 picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u)
        return {};
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4))
        return {};
    return png;
}

std::string PictureAlbum::SafeName(std::string_view name, std::string_view fallback) {
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == ' ';
        out.push_back(ok ? c : '_');
    }
    // Blanks at the ends make names that are hard to tell apart.
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out.empty() ? std::string(fallback) : out;
}

AlbumSaveResult PictureAlbum::Save(const std::filesystem::path& picturesFolder, std::string_view album,
                                   std::string_view fileName, int width, int height,
                                   const std::vector<uint8_t>& rgba) {
    AlbumSaveResult result;
    if (picturesFolder.empty()) {
        Debug::LogError("Album: no folder to save pictures in");
        return result;
    }
    const std::string png = EncodePNG(width, height, rgba);
    if (png.empty()) {
        Debug::LogError("Album: the picture ({} x {}) could not be encoded", width, height);
        return result;
    }
    const std::filesystem::path folder = picturesFolder / SafeName(album, "skyhop");
    const std::string base = SafeName(fileName, "picture");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Debug::LogError("Album: cannot create {} ({})", folder.string(), ec.message());
        return result;
    }
    // The whole picture goes to disk under a name of its own first; it only
    // gets its final name once it is complete.
    const std::filesystem::path temp = folder / ("." + base + ".png.part");
    // SafeName lets no dot through, so the temporary name with its leading dot can never equal a
    // final one.
    std::string why;
    if (!FileUtil::WriteFileAtomic(temp, png, &why)) {
        Debug::LogError("Album: cannot write {} ({})", temp.string(), why);
        return result;
    }
    for (int n = 1; n < 10000; ++n) {
        const std::string name = n == 1 ? base + ".png" : base + " (" + std::to_string(n) + ").png";
        const std::filesystem::path target = folder / name;
        // A hard link fails when the name is taken, so nothing is ever replaced,
        // not even a file that appeared a moment ago.
        if (::link(temp.c_str(), target.c_str()) == 0) {
            // Removing the temporary name drops only one of two links to the same file; the
            // picture stays under its final name. An error here is ignored because the save has
            // already succeeded.
            std::filesystem::remove(temp, ec);
            result.success = true;
            result.path = target;
            return result;
        }
        // Only a taken name moves on to the next number. Any other failure gets one attempt by
        // rename and then ends the loop, as another number would not help.
        if (errno == EEXIST)
            continue;
        // File systems without hard links: a name checked free just now.
        if (!std::filesystem::exists(target, ec)) {
            std::filesystem::rename(temp, target, ec);
            if (!ec) {
                result.success = true;
                result.path = target;
                return result;
            }
        }
        break;
    }
    Debug::LogError("Album: no free name for {} in {}", base, folder.string());
    std::filesystem::remove(temp, ec);
    return result;
}

// Only the text is compared: "/home/a/../a" equals "/home/a" after normalising, but symbolic links
// are not followed. A relative home is refused because the result would depend on the working
// directory.
std::filesystem::path PictureAlbum::PicturesFolderFrom(std::string_view xdgOutput, std::string_view home) {
    std::string_view line = xdgOutput.substr(0, xdgOutput.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    std::filesystem::path homePath(home);
    if (!line.empty() && line.front() == '/') {
        std::filesystem::path p(line);
        // xdg-user-dir prints the home folder itself when no pictures folder is set.
        if (homePath.empty() || p.lexically_normal() != homePath.lexically_normal())
            return p;
    }
    if (homePath.empty() || homePath.is_relative())
        return {};
    return homePath / "Pictures";
}

std::filesystem::path PictureAlbum::DesktopPicturesFolder() {
    // HOME may be unset, and a string_view must not be built from null, so an empty string stands
    // for it.
    const char* home = std::getenv("HOME");
    return PicturesFolderFrom(RunForOutput("xdg-user-dir", {"PICTURES"}), home ? home : "");
}

}  // namespace engine
