// Bytes as "settings.json": loading never crashes, and every key of a file
// that loads reads as text, number and switch without throwing.
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Settings.h"

using engine::Settings;
using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = fuzzsupport::ScratchFile("settings.json", bytes);
    if (!Settings::Load(file)) {
        Check(Settings::Text("save_password", "built-in") == "built-in");
        return 0;
    }
    const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    Check(doc.is_object());
    for (const auto& [key, value] : doc.items()) {
        Check(Settings::Has(key));
        const std::string text = Settings::Text(key, "\x01");
        Check(value.is_string() ? text == value.get<std::string>() : text == "\x01");
        (void)Settings::Int(key, 7);
        const bool on = Settings::Bool(key, false);
        Check(!value.is_boolean() || on == value.get<bool>());
    }
    return 0;
}
