// Bytes as an animation clip file: reading never crashes or throws; a clip
// that reads samples at any time without trouble.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/anim/AnimationClip.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded())
        return 0;
    const auto clip = engine::AnimationClip::FromJson(json);
    if (!clip)
        return 0;
    const float length = clip->length();
    (void)length;
    for (const auto& track : clip->floatTracks) {
        for (float t : {-1.f, 0.f, 0.5f, 1.f, 1e9f})
            (void)track.curve.Evaluate(t);
    }
    for (const auto& track : clip->textTracks) {
        for (std::size_t i = 1; i < track.keys.size(); ++i)
            Check(!(track.keys[i].time < track.keys[i - 1].time));
    }
    return 0;
}
