#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

// The story's caption box: shows the captions the clips ask for, typing them
// out letter by letter, and fades itself out when a clip is done with it.
class StoryText : public engine::Behaviour {
public:
    static constexpr int kCaptionCount = 16;
    // The string-table keys of the captions, "Story_Text_00" … "Story_Text_15".
    static std::string CaptionKey(int index);

    StoryText() = default;
    StoryText(const StoryText& other) = default;

    // Set in the scene: the group alpha over the box (its object is the box)
    // and the caption text.
    engine::Ref<engine::CanvasGroup> cg_textScript;
    engine::Ref<engine::Text> txt_script;
    // The captions in the player's language, read from the string table by
    // setUp; a caption the table lacks stays empty (and is logged).
    std::array<std::string, kCaptionCount> list_text;

    void Awake() override;
    // Reads the captions for the current language. The story manager calls
    // it once the tables are loaded (a story launched on its own loads them
    // after this box wakes).
    void setUp();

    // True: the box shows at full alpha. False: a shown box fades out over
    // half a second and hides; a hidden box stays hidden.
    void EnableText(bool bIsEnable);
    // A shown box fades out over `seconds` and hides, keeping its caption (and
    // any typing) going meanwhile: leaving the tale fades it with the scene.
    void FadeOut(float seconds);
    // Shows caption `index`: at once when `time` is 0 or less, otherwise typed
    // over `time` seconds. `add` appends it to the text already shown.
    void TypingText(int index, float time, bool add);

    // Typing: over `time` seconds, start text + the first n UTF-16 units of
    // `text`, n = round-half-even(t × length).
    engine::Routine Cor_TypingText(std::string text, float time, bool add);
    // Fades the box's alpha from where it stands to 0 over `seconds`, then hides it.
    engine::Routine Cor_DisableTextbox(float seconds = kFadeOutTime);
    static constexpr float kFadeOutTime = 0.5f;

    // The first `units` UTF-16 units of a UTF-8 text, as UTF-8. A cut inside
    // a surrogate pair keeps the character out until both halves are in.
    static std::string PrefixUtf16(const std::string& text, size_t units);
    static size_t LengthUtf16(const std::string& text);
    // The table cannot hold a comma, so a caption writes one as "$c".
    static std::string UnescapeComma(std::string text);

private:
    engine::GameObject* Box() const;
    void StopRunning();

    engine::RoutineHandle m_coTyping;
    engine::RoutineHandle m_coDisable;
};
