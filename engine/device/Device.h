#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/PictureAlbum.h"

namespace engine {

// The languages a device can report; the game maps them onto its own five.
enum class SystemLanguage {
    Unknown,
    Korean,
    Japanese,
    English,
    Chinese,  // Chinese with no script given
    ChineseSimplified,
    ChineseTraditional,
    German,
    French,
    Spanish,
    Italian,
    Portuguese,
    Russian,
    Other,
};

// Whether the saves written on this device are kept for the next visit.
enum class DataKeeping : uint8_t {
    Kept,
    // The device cannot keep them (a browser without storage, storage
    // blocked or full): the game plays on, its progress lost at the end.
    NotKept,
    // Another instance of the game holds them: this one reads them and writes
    // nothing back, so the other one's progress is never rolled back.
    HeldElsewhere,
};

// What the game may ask of the device it runs on. One implementation per
// platform (desktop, headless); the game reaches it through Device::Get().
class DeviceServices {
public:
    virtual ~DeviceServices() = default;

    virtual SystemLanguage systemLanguage() const = 0;
    // True when any network interface other than loopback is up; no request is made.
    virtual bool internetReachable() const = 0;
    // The drawable screen (or window) in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Keeps the screen from dimming or sleeping while true.
    virtual void SetNeverSleep(bool neverSleep) = 0;
    virtual bool neverSleep() const = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual int targetFrameRate() const = 0;
    // Asks the application to end after the current frame.
    virtual void Quit() = 0;
    virtual bool quitRequested() const = 0;
    // False where the game cannot end itself (a page cannot close its tab):
    // nothing then offers to quit.
    virtual bool canQuit() const { return true; }
    virtual DataKeeping dataKeeping() const { return DataKeeping::Kept; }
    // Opens a web address in the user's browser, without a shell. False when refused.
    virtual bool OpenURL(const std::string& url) = 0;
    // A short vibration of the given length.
    virtual void Vibrate(int milliseconds) = 0;
    virtual std::string versionText() const = 0;
    // The per-user folder for saves and preferences; created on first use.
    virtual std::filesystem::path persistentDataPath() const = 0;
    // Saves a picture (RGBA rows, top row first) as a PNG in the album of
    // that name on the device. Where the device has no photo album, the
    // album is a folder in the data folder.
    virtual AlbumSaveResult SavePictureToAlbum(std::string_view album, std::string_view fileName, int width,
                                               int height, const std::vector<uint8_t>& rgba);

    // Files the player carries in and out by hand (a page's download and file
    // picker). Where the device has neither, the calls below do nothing and
    // say so; the desktop has its own commands for the same files.
    virtual bool canTransferFiles() const { return false; }
    // Hands `bytes` to the player as a file named `fileName` to keep. False
    // when the device cannot.
    virtual bool OfferFileDownload(std::string_view fileName, std::string_view bytes);
    // What a picked file brings: its bytes; no bytes (an empty text) when it
    // could not be read or was larger than asked for; nullopt when the
    // player picked nothing.
    using PickedFile = std::function<void(std::optional<std::string> bytes)>;
    // Lets the player pick a file to load; `done` is called later, between
    // frames, at most once. A new pick replaces one still open, whose `done`
    // then hears nothing. False (and `done` never called) when the device cannot.
    virtual bool PickFileToLoad(size_t maxBytes, PickedFile done);
    // Starts the game again from the data folder as it is on disk, once every
    // write has reached the device's storage; no frame of the running game
    // runs in between, so nothing it holds in memory is written over the
    // files. False when the device cannot (the game goes on).
    virtual bool RestartFromSavedData() { return false; }
};

// The current device; set once by the platform at start-up.
class Device {
public:
    static DeviceServices& Get();
    static void Set(DeviceServices* services);
    static bool IsSet();
};

}  // namespace engine
