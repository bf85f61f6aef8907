#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/BasicDevice.h"

namespace engine {

// The device in a web browser: the page's language, the browser's idea of
// being online, the data folder the page keeps in IndexedDB, new tabs for web
// addresses and the vibration of phones that have it. The app sets the screen
// size as the page's layout changes.
class WebDevice : public BasicDevice {
public:
    // The folder the page mounts on IndexedDB before the game starts.
    static constexpr const char* kDataRoot = "/data";

    explicit WebDevice(const AppIdentity& identity);

    SystemLanguage systemLanguage() const override;
    bool internetReachable() const override;
    // A page cannot hold the screen awake without asking on every visit, and
    // the browser paces frames to the display: those wishes are only kept.
    bool OpenURL(const std::string& url) override;
    void Vibrate(int milliseconds) override;
    // A page cannot close its own tab.
    bool canQuit() const override { return false; }
    // What the page could do with the data folder (skyhop_web.js).
    DataKeeping dataKeeping() const override;
    std::filesystem::path persistentDataPath() const override { return m_dataPath; }

    // A download through the page, the browser's file picker, and a reload
    // of the page once the data folder is in IndexedDB.
    bool canTransferFiles() const override { return true; }
    bool OfferFileDownload(std::string_view fileName, std::string_view bytes) override;
    bool PickFileToLoad(size_t maxBytes, PickedFile done) override;
    bool RestartFromSavedData() override;
    // The app calls these after each frame: the picked file, once the page has
    // read it, goes to the game then; and no frame runs while the page reloads.
    void DeliverPickedFile();
    bool restarting() const { return m_restarting; }

private:
    std::filesystem::path m_dataPath;
    PickedFile m_picked;
    size_t m_pickLimit = 0;
    bool m_restarting = false;
};

}  // namespace engine
