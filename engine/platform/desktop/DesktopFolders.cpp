/*
 * Finds the user's folders from the environment, with the password database and xdg-user-dir as
 * further sources. The choice of a pictures folder is kept apart from running the command, so it
 * depends on its two texts alone.
 */
#include "engine/platform/desktop/DesktopFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/device/DeviceCommon.h"
#include "engine/platform/desktop/ChildProcess.h"

namespace engine {

std::filesystem::path DesktopFolders::DataFolder(const std::filesystem::path& overrideDir,
                                                 std::string_view folderName) {
    const char* home = std::getenv("HOME");
    std::string fromPasswd;
    if (!home || !*home) {
        // Services started without a login environment still have an account.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* result = nullptr;
        // getpwuid_r also returns 0 when the user has no entry, and then leaves result null.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
            result->pw_dir) {
            // Copied because pw_dir points into buffer, which ends with this block while home is
            // still used after it.
            fromPasswd = result->pw_dir;
            home = fromPasswd.c_str();
        }
    }
    return DeviceCommon::DataFolder(overrideDir, folderName, std::getenv("XDG_DATA_HOME"), home);
}

std::filesystem::path DesktopFolders::PicturesFolderFrom(std::string_view xdgOutput, std::string_view home) {
    // Without a newline, find gives npos and the whole text is the line.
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

std::filesystem::path DesktopFolders::PicturesFolder() {
    const char* home = std::getenv("HOME");
    // A missing command gives empty output, which leads to home/Pictures; an unset HOME becomes an
    // empty text because a string_view cannot be built from null.
    return PicturesFolderFrom(ChildProcess::Output("xdg-user-dir", {"PICTURES"}), home ? home : "");
}

}  // namespace engine
