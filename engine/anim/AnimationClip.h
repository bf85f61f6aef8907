#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Message.h"

namespace engine {

class GameObject;

enum class WrapMode { Once, Loop, ClampForever };

// A property of a child (path of names from the animated object, "" for the
// object itself) driven by a curve.
struct FloatTrack {
    std::string path;
    std::string property;
    AnimationCurve curve;
};

// A text property (a sprite name, say) that holds each key's value until the next.
struct TextTrack {
    struct Key {
        float time;
        std::string value;
    };
    std::string path;
    std::string property;
    std::vector<Key> keys;
};

// At `time`, the operation `functionName` is called on the animated object.
struct AnimationEvent {
    float time = 0.f;
    std::string functionName;
    MessageArg argument;
};

// A named clip: tracks, events, a length and a wrap mode. Clips are data,
// shared by every Animation that plays them.
class AnimationClip {
public:
    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<FloatTrack> floatTracks;
    std::vector<TextTrack> textTracks;
    std::vector<AnimationEvent> events;

    // The set length, or else the time of the last key or event.
    float length() const;
    void SetLength(float seconds) { m_length = seconds; }

    // Applies every track at `time` to the object tree under `root`.
    void Sample(GameObject& root, float time) const;

    // Reads a clip from JSON:
    // {"name":"x","length":1,"wrap":"once|loop|clampForever",
    //  "tracks":[{"path":"Root/Child","property":"localPosition.y",
    //             "keys":[[0,0,"linear"],[1,2,"easeInOut"]]}],
    //  "textTracks":[{"path":"","property":"SpriteRenderer.sprite","keys":[[0,"a"],[0.1,"b"]]}],
    //  "events":[{"time":1,"function":"cbAnim_Finish"}]}
    // Null (and one log line) when the text is not such a clip.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json);
    static std::shared_ptr<AnimationClip> Load(const std::string& resourcePath);

private:
    std::optional<float> m_length;
};

}  // namespace engine
