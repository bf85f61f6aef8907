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

// The address was checked to be http(s) before it gets here; noopener keeps
// the new tab from reaching back into the game's page.
EM_JS(int, web_open_url, (const char* url), {
    const w = window.open(UTF8ToString(url), "_blank", "noopener");
    return w ? 1 : 0;
});

EM_JS(void, web_vibrate, (int ms), {
    if (navigator.vibrate)
        navigator.vibrate(ms);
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

void WebDevice::Vibrate(int milliseconds) {
    if (milliseconds > 0)
        web_vibrate(milliseconds);
}

}  // namespace engine
