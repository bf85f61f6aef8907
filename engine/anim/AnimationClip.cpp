/*
 * Turns JSON into animation clips and applies a clip's pose to a tree of objects. Load reads and
 * parses the text, then FromJson builds the tracks and events or gives null. Once built, a clip
 * holds no playing state: Animation keeps the time, asks length() where to clamp or wrap it, and
 * passes it to Sample. Sample only sets properties; the events are fired by Animation.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationProperties.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace engine {

// A set length wins even over later keys. Otherwise the latest curve end, text key or event
// counts: a curve ending at 1.0 with an event at 1.5 gives 1.5, so a closing event is still
// reached. An empty clip gives 0.
float AnimationClip::length() const {
    if (m_length)
        return *m_length;
    float end = 0.f;
    for (auto& t : floatTracks)
        end = std::max(end, t.curve.length());
    for (auto& t : textTracks)
        if (!t.keys.empty())
            end = std::max(end, t.keys.back().time);
    for (auto& e : events)
        end = std::max(end, e.time);
    return end;
}

namespace {
GameObject* Resolve(GameObject& root, const std::string& path) {
    if (path.empty())
        return &root;
    Transform* t = root.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

void AnimationClip::Sample(GameObject& root, float time) const {
    for (const FloatTrack& track : floatTracks) {
        GameObject* target = Resolve(root, track.path);
        const auto* setter = AnimationProperties::FindFloat(track.property);
        // Paths and properties are looked up on each call, so a track whose object or property
        // isn't found is skipped quietly and the others still apply.
        if (target && setter)
            (*setter)(*target, track.curve.Evaluate(time));
    }
    for (const TextTrack& track : textTracks) {
        if (track.keys.empty())
            continue;
        GameObject* target = Resolve(root, track.path);
        const auto* setter = AnimationProperties::FindText(track.property);
        if (!target || !setter)
            continue;
        // Text holds from key to key without blending. With keys at 0 and 2, time 1.9 shows the
        // first; a time before the first key shows the first as well. The last match wins, which
        // relies on the keys being sorted by time.
        const TextTrack::Key* current = &track.keys.front();
        for (const auto& key : track.keys)
            if (key.time <= time)
                current = &key;
        (*setter)(*target, current->value);
    }
}

namespace {
// The clip's name for a log line about it; nothing that can throw, since it
// is wanted exactly when the clip's JSON is not what it should be.
std::string NameForLog(const nlohmann::json& json) {
    if (!json.is_object())
        return "";
    // json.value would throw on a name that isn't a string, so the type is checked first.
    const auto it = json.find("name");
    return it != json.end() && it->is_string() ? it->get<std::string>() : "";
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json) {
    auto clip = std::make_shared<AnimationClip>();
    try {
        if (!json.is_object())
            throw std::runtime_error("not an object");
        clip->name = json.value("name", "");
        if (json.contains("length"))
            clip->SetLength(json.at("length").get<float>());
        const std::string wrap = json.value("wrap", "once");
        // An unknown word plays once, just as a missing one does.
        clip->wrapMode = wrap == "loop"           ? WrapMode::Loop
                         : wrap == "clampForever" ? WrapMode::ClampForever
                                                  : WrapMode::Once;
        auto interp = [](const std::string& s) {
            if (s == "constant")
                return KeyInterpolation::Constant;
            if (s == "easeInOut")
                return KeyInterpolation::EaseInOut;
            if (s == "easeIn")
                return KeyInterpolation::EaseIn;
            if (s == "easeOut")
                return KeyInterpolation::EaseOut;
            return KeyInterpolation::Linear;
        };
        for (const auto& t : json.value("tracks", nlohmann::json::array())) {
            FloatTrack track{t.value("path", ""), t.at("property").get<std::string>(), {}};
            std::vector<Keyframe> keys;
            // A key is [time, value] with an optional interpolation word third; [0.5, 2, "easeIn"]
            // is 2 at half a second.
            for (const auto& k : t.at("keys"))
                keys.emplace_back(
                    k.at(0).get<float>(), k.at(1).get<float>(),
                    k.size() > 2 ? interp(k.at(2).get<std::string>()) : KeyInterpolation::Linear);
            track.curve = AnimationCurve(std::move(keys));
            clip->floatTracks.push_back(std::move(track));
        }
        for (const auto& t : json.value("textTracks", nlohmann::json::array())) {
            TextTrack track{t.value("path", ""), t.at("property").get<std::string>(), {}};
            for (const auto& k : t.at("keys"))
                track.keys.push_back({k.at(0).get<float>(), k.at(1).get<std::string>()});
            // Sample needs time order; being stable, the sort lets the later-written of two keys
            // at one time win.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](auto& a, auto& b) { return a.time < b.time; });
            clip->textTracks.push_back(std::move(track));
        }
        for (const auto& e : json.value("events", nlohmann::json::array())) {
            AnimationEvent ev;
            ev.time = e.at("time").get<float>();
            ev.functionName = e.at("function").get<std::string>();
            // The argument holds one value: with several given, string beats float and float beats
            // int.
            if (e.contains("int"))
                ev.argument = e.at("int").get<int>();
            if (e.contains("float"))
                ev.argument = e.at("float").get<float>();
            if (e.contains("string"))
                ev.argument = e.at("string").get<std::string>();
            clip->events.push_back(std::move(ev));
        }
    } catch (const std::exception& e) {
        // One bad entry, such as a track without "property", rejects the whole clip, so callers
        // must expect null.
        Debug::LogError("animation clip \"{}\" is not readable: {}", NameForLog(json), e.what());
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& resourcePath) {
    auto text = Resources::LoadText(resourcePath);
    if (!text)
        return nullptr;
    // With exceptions turned off, bad text comes back as a discarded value, which must be tested
    // before use.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        Debug::LogError("animation clip {} is not JSON", resourcePath);
        return nullptr;
    }
    return FromJson(json);
}

}  // namespace engine
