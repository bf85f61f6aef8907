/*
 * Turns the string table's captions into text on screen and drives the box that holds them. setUp
 * fills the caption list, so it has to run before TypingText has anything to show. Two routines do
 * the timed work: one rewrites the text frame by frame, the other lowers the group alpha and then
 * deactivates the box. Each has its own handle and touches its own state, so typing can go on
 * while the box fades.
 */
#include "game/screens/StoryText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/tables/TableData.h"

namespace {

// How many UTF-16 units the UTF-8 sequence starting with `lead` takes, and
// how many bytes it spans.
struct Unit {
    size_t bytes;
    size_t units;
};

// The high bits of the lead byte give the sequence length. Only four-byte sequences lie beyond
// U+FFFF and need a surrogate pair, hence two units: 0xE2 gives {3, 1}, 0xF0 gives {4, 2}.
Unit Measure(unsigned char lead) {
    if (lead < 0x80)
        return {1, 1};
    if ((lead & 0xE0) == 0xC0)
        return {2, 1};
    if ((lead & 0xF0) == 0xE0)
        return {3, 1};
    if ((lead & 0xF8) == 0xF0)
        return {4, 2};
    // A stray continuation byte: counted as one unit, as a decoder would
    // show it as one replacement character.
    return {1, 1};
}

}  // namespace

std::string StoryText::UnescapeComma(std::string text) {
    // The search resumes just past the comma put in: "a$cb" becomes "a,b" and goes on from index
    // 2.
    for (size_t at = text.find("$c"); at != std::string::npos; at = text.find("$c", at + 1))
        text.replace(at, 2, ",");
    return text;
}

std::string StoryText::CaptionKey(int index) {
    return fmt::format("Story_Text_{:02d}", index);
}

size_t StoryText::LengthUtf16(const std::string& text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const Unit u = Measure(static_cast<unsigned char>(text[i]));
        i += u.bytes;
        units += u.units;
    }
    return units;
}

std::string StoryText::PrefixUtf16(const std::string& text, size_t units) {
    size_t i = 0;
    size_t taken = 0;
    while (i < text.size()) {
        const Unit u = Measure(static_cast<unsigned char>(text[i]));
        // With "a" plus a four-byte character and `units` 2, the "a" is taken, then 1 + 2 exceeds
        // 2 and the result is "a".
        if (taken + u.units > units)
            break;
        taken += u.units;
        i = std::min(text.size(), i + u.bytes);
    }
    return text.substr(0, i);
}

void StoryText::Awake() {
    if (!cg_textScript)
        engine::Debug::LogError("StoryText: the caption box's group alpha (cg_textScript) is not set");
    if (!txt_script)
        engine::Debug::LogError("StoryText: the caption text (txt_script) is not set");
}

void StoryText::setUp() {
    for (int i = 0; i < kCaptionCount; ++i) {
        const std::string key = CaptionKey(i);
        if (auto text = TableData::getStringData(key)) {
            list_text[static_cast<size_t>(i)] = UnescapeComma(std::move(*text));
        } else {
            // setUp can run again for another language; clearing keeps the earlier language's
            // caption from lingering.
            list_text[static_cast<size_t>(i)].clear();
            engine::Debug::LogError("StoryText: the string table has no caption \"{}\"", key);
        }
    }
}

engine::GameObject* StoryText::Box() const {
    return cg_textScript ? cg_textScript->gameObject() : nullptr;
}

void StoryText::StopRunning() {
    // Stops the fade alone; typing carries on.
    StopRoutine(m_coDisable);
}

void StoryText::EnableText(bool bIsEnable) {
    engine::GameObject* box = Box();
    if (!box)
        return;
    if (bIsEnable) {
        // A fade still running would hide the box again under the new caption.
        StopRunning();
        cg_textScript->SetAlpha(1.f);
        box->SetActive(true);
        return;
    }
    FadeOut(kFadeOutTime);
}

void StoryText::FadeOut(float seconds) {
    engine::GameObject* box = Box();
    if (!box || !box->activeSelf())
        return;
    // One fade at a time: a second call replaces the first and continues from the alpha reached.
    StopRoutine(m_coDisable);
    m_coDisable = StartRoutine(Cor_DisableTextbox(seconds));
}

void StoryText::TypingText(int index, float time, bool add) {
    if (index < 0 || index >= kCaptionCount) {
        engine::Debug::LogError("StoryText: there is no caption {}", index);
        return;
    }
    const std::string& caption = list_text[static_cast<size_t>(index)];
    // A new caption takes over from one still being typed.
    StopRoutine(m_coTyping);
    // Handling this case here also keeps the routine from dividing by a zero `time`.
    if (time <= 0.f) {
        if (txt_script)
            txt_script->SetText(add ? txt_script->text() + caption : caption);
        return;
    }
    // The routine takes the caption by value, so it keeps its own copy across frames even if setUp
    // refills the list.
    m_coTyping = StartRoutine(Cor_TypingText(caption, time, add));
}

engine::Routine StoryText::Cor_TypingText(std::string text, float time, bool add) {
    // Read once, since every frame rewrites the whole text as this start plus a longer prefix.
    const std::string start = add && txt_script ? txt_script->text() : std::string();
    const size_t length = LengthUtf16(text);
    float t = 0.f;
    for (;;) {
        t = std::min(1.f, t + engine::Time::deltaTime() / time);
        // Rounded half to even, as the banker's rounding of the typing count.
        const double exact = static_cast<double>(t) * static_cast<double>(length);
        // With 5 units at t = 0.5, 2.5 rounds to 2; with 7 units, 3.5 rounds to 4.
        const double n = std::clamp(std::nearbyint(exact), 0.0, static_cast<double>(length));
        if (txt_script)
            txt_script->SetText(start + PrefixUtf16(text, static_cast<size_t>(n)));
        co_await engine::EndOfFrame();
        if (t >= 1.f)
            co_return;
    }
}

engine::Routine StoryText::Cor_DisableTextbox(float seconds) {
    // A box already part-faded goes on from its alpha instead of flashing back.
    const float from = cg_textScript ? cg_textScript->alpha() : 1.f;
    float t = 0.f;
    for (;;) {
        // Zero or negative `seconds` jumps straight to t = 1, hiding the box without waiting a
        // frame.
        t = seconds > 0.f ? std::min(1.f, t + engine::Time::deltaTime() / seconds) : 1.f;
        if (cg_textScript)
            cg_textScript->SetAlpha(from * (1.f - t));
        if (t >= 1.f)
            break;
        co_await engine::NextFrame();
    }
    // The alpha stays at 0 after this; EnableText(true) restores it.
    if (engine::GameObject* box = Box())
        box->SetActive(false);
}
