#include "engine/platform/web/WebDevice.h"

#include <emscripten.h>

#include <cstdlib>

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

}  // namespace engine
