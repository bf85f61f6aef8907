#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The desktop user's own folders: where an app keeps its data, and where
// the user keeps pictures.
class DesktopFolders {
public:
    // DeviceCommon::DataFolder with the process environment, and the
    // password database's home folder when HOME is unset.
    static std::filesystem::path DataFolder(const std::filesystem::path& overrideDir,
                                            std::string_view folderName);

    // The user's pictures folder: what `xdg-user-dir PICTURES` prints (run
    // without a shell, fixed arguments), else $HOME/Pictures.
    static std::filesystem::path PicturesFolder();
    // The folder from the command's output and the home folder: the first
    // output line when it is an absolute path other than home itself, else
    // home/Pictures; empty without either.
    static std::filesystem::path PicturesFolderFrom(std::string_view xdgOutput, std::string_view home);
};

}  // namespace engine
