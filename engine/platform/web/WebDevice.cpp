#include "engine/platform/web/WebDevice.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/device/DeviceCommon.h"

namespace engine {

namespace {

// clang-format off: these bodies are JavaScript.

// navigator.language ("ko-KR", "zh-TW", "en") as a malloc'ed text.
EM_JS(char*, web_language, (), {
    const text = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
    return allocateUTF8(text);
});

EM_JS(int, web_online, (), { return navigator.onLine ? 1 : 0; });

// The address was checked to be http(s) before it gets here. Asked with
// "noopener", window.open returns null even when the tab opened, so the new
// tab is cut from the game's page by hand instead: a null here is a refusal
// (a pop-up blocker).
EM_JS(int, web_open_url, (const char* url), {
    const w = window.open(UTF8ToString(url), "_blank");
    if (!w)
        return 0;
    try {
        w.opener = null;
    } catch (e) {
    }
    return 1;
});

// Browsers without it (most desktops, some phones) have no vibration to give.
EM_JS(void, web_vibrate, (int ms), {
    try {
        if (typeof navigator.vibrate == "function")
            navigator.vibrate(ms);
    } catch (e) {
    }
});

// 0 kept, 1 not kept, 2 held by another tab.
EM_JS(int, web_data_keeping, (), {
    const state = Module.skyhopStorage;
    return state == "unavailable" ? 1 : state == "elsewhere" ? 2 : 0;
});

// The page's download and file picker (skyhop_web.js).
EM_JS(int, web_offer_download, (const char* name, const char* bytes, int length), {
    if (!Module.skyhopOfferDownload)
        return 0;
    return Module.skyhopOfferDownload(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length)) ? 1 : 0;
});
EM_JS(int, web_pick_file, (int maxBytes), {
    if (!Module.skyhopPickFile)
        return 0;
    return Module.skyhopPickFile(maxBytes) ? 1 : 0;
});
// -2 while no pick has been answered (or the file is still being read), -1
// when the player picked nothing, else the picked file's length. (Loose equality: the
// C++ formatter splits a strict one; a comment inside would end the body.)
EM_JS(int, web_picked_length, (), {
    const picked = Module.skyhopPicked;
    if (typeof picked == "undefined")
        return -2;
    return picked ? picked.length : -1;
});
EM_JS(void, web_take_picked, (char* into), {
    if (into && Module.skyhopPicked)
        HEAPU8.set(Module.skyhopPicked, into);
    Module.skyhopPicked = undefined;
});
EM_JS(void, web_reload_when_saved, (), {
    if (Module.skyhopReloadWhenSaved)
        Module.skyhopReloadWhenSaved();
    else
        location.reload();
});

// clang-format on

}  // namespace

WebDevice::WebDevice(const AppIdentity& identity)
    : BasicDevice(540, 960, identity.version),
      m_dataPath(std::filesystem::path(kDataRoot) /
                 (identity.dataFolderName.empty() ? "game" : identity.dataFolderName)) {}

SystemLanguage WebDevice::systemLanguage() const {
    char* text = web_language();
    const std::string locale = text ? text : "";
    std::free(text);
    return DeviceCommon::LanguageFromLocale(locale);
}

bool WebDevice::internetReachable() const {
    return web_online() != 0;
}

bool WebDevice::OpenURL(const std::string& url) {
    if (!DeviceCommon::AcceptWebAddress(url))
        return false;
    return web_open_url(url.c_str()) != 0;
}

DataKeeping WebDevice::dataKeeping() const {
    switch (web_data_keeping()) {
        case 1:
            return DataKeeping::NotKept;
        case 2:
            return DataKeeping::HeldElsewhere;
        default:
            return DataKeeping::Kept;
    }
}

void WebDevice::Vibrate(int milliseconds) {
    if (milliseconds > 0)
        web_vibrate(milliseconds);
}

bool WebDevice::OfferFileDownload(std::string_view fileName, std::string_view bytes) {
    if (fileName.empty() || bytes.size() > static_cast<size_t>(INT32_MAX))
        return false;
    return web_offer_download(std::string(fileName).c_str(), bytes.data(), static_cast<int>(bytes.size())) !=
           0;
}

bool WebDevice::PickFileToLoad(size_t maxBytes, PickedFile done) {
    if (!done || m_restarting)
        return false;
    const size_t limit =
        maxBytes > static_cast<size_t>(INT32_MAX) ? static_cast<size_t>(INT32_MAX) : maxBytes;
    if (!web_pick_file(static_cast<int>(limit)))
        return false;
    m_picked = std::move(done);
    m_pickLimit = limit;
    return true;
}

void WebDevice::DeliverPickedFile() {
    const int length = web_picked_length();
    if (length == -2)
        return;
    std::optional<std::string> bytes;
    if (length >= 0 && static_cast<size_t>(length) <= m_pickLimit) {
        bytes.emplace(static_cast<size_t>(length), '\0');
        web_take_picked(bytes->data());
    } else {
        // Picked but too large: no bytes, which the game refuses as not a save.
        if (length >= 0)
            bytes.emplace();
        web_take_picked(nullptr);
    }
    // Taken out first: the game may ask for another pick from its answer.
    PickedFile done = std::move(m_picked);
    m_picked = nullptr;
    if (done)
        done(std::move(bytes));
}

bool WebDevice::RestartFromSavedData() {
    if (m_restarting)
        return true;
    m_restarting = true;
    m_picked = nullptr;
    web_reload_when_saved();
    return true;
}

}  // namespace engine
