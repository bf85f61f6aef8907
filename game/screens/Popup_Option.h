#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/ED.h"
#include "game/base/UIPopup.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The settings: sound and vibration switches, the language, the version and
// the links to the maker's pages. It opens on its main page; the language
// button leads to the language page, whose close button comes back to the
// main page (redrawing the screen behind when the language changed).
class Popup_Option : public UIPopup {
public:
    enum class PageType : uint8_t { Main = 0, Language = 1 };

    // How a switch is drawn in one state (sprites of "Atlas_Main").
    struct SwitchLook {
        const char* icon;
        const char* track;
        const char* knob;
        float knobScale;
        float knobX;
    };
    static constexpr SwitchLook kSoundOn{"icon_sound_on", "toggle_2", "button_5", 0.63f, 73.f};
    static constexpr SwitchLook kSoundOff{"icon_sound_off", "toggle_3", "toggle_4", 1.f, 0.f};
    static constexpr SwitchLook kVibesOn{"icon_bibe_on", "toggle_2", "button_5", 0.63f, 73.f};
    static constexpr SwitchLook kVibesOff{"icon_bibe_off", "toggle_3", "toggle_4", 1.f, 0.f};
    // One short buzz when vibration is switched on, so the player feels it works.
    static constexpr int kVibrationMs = 60;

    Popup_Option() = default;
    Popup_Option(const Popup_Option& other) = default;

    // One page per PageType, by its value.
    std::vector<engine::Ref<engine::GameObject>> m_goPage;
    // Two alternative groups of controls: the first is shown, the second hidden.
    std::array<engine::Ref<engine::GameObject>, 2> m_goDeviceType;
    engine::Ref<engine::Text> m_txtVersion;
    engine::Ref<engine::GameObject> m_goBtnPrivate;
    // The maker's homepage button: hidden while the settings give no address.
    engine::Ref<engine::GameObject> m_goBtnHomepage;
    // "Save to a file" and "Load from a file": shown only where the device
    // can hand files to the player and take them back (the page).
    engine::Ref<engine::GameObject> m_goTransfer;
    // The frame. What it holds is placed from its top edge (and the version
    // from its bottom), so that it can grow downwards to hold the buttons a
    // platform shows: never shorter than m_fPanelHeight.
    engine::Ref<engine::RectTransform> m_rectTrnPanel;
    float m_fPanelHeight = 0.f;
    // The main page's buttons under the switches, top to bottom (the homepage,
    // the privacy policy, the file buttons' row): those shown are stacked
    // with no gap left by a hidden one, the first's top edge m_fStackTop
    // below the frame's top, m_fStackGap apart, and the frame's bottom
    // m_fStackBottom under the last one (room for the version).
    std::vector<engine::Ref<engine::RectTransform>> m_listStack;
    float m_fStackTop = 0.f;
    float m_fStackGap = 0.f;
    float m_fStackBottom = 0.f;
    engine::Ref<engine::Image> m_imgSoundMute;
    engine::Ref<engine::Image> m_imgSoundToggleOnOffBG;
    engine::Ref<engine::Image> m_imgSoundTogglePoint;
    engine::Ref<engine::Image> m_imgVibes;
    engine::Ref<engine::Image> m_imgVibesToggleOnOffBG;
    engine::Ref<engine::Image> m_imgVibesTogglePoint;
    // One selection mark per ED::LanguageType, by its value.
    std::vector<engine::Ref<engine::GameObject>> m_goLanguage;
    // The language button's word: the language in use, named in itself.
    engine::Ref<engine::Text> m_txtLanguage;
    PageType m_eType = PageType::Main;
    bool m_bIsLanguageChanged = false;
    // The language picked while its faces are still on their way (None when
    // no pick waits): it is shown only once they are in, the old one until then.
    ED::LanguageType m_eLanguageWaiting = ED::LanguageType::None;
    engine::RoutineHandle m_coLanguageWait;
    // The popup's own words and the string keys they show; written again on
    // every showing and at once when the language changes.
    std::vector<std::pair<engine::Ref<engine::Text>, std::string>> m_listLabel;
    // What redraws the screen behind after a language change; the flow
    // manager's refresh of the current screen when none is set.
    std::function<void()> m_cbRefreshScreen;

    void setPlay();
    void setUp_Page(PageType eType);
    void setUp_Sound();
    void setUp_Vibes();
    void setUp_Language();
    // Stacks the main page's shown buttons and sizes the frame to hold them
    // (the language page has the frame at its own height).
    void setUp_Stack();
    // The close button: back to the main page from the language page, else closes.
    void setClosed();

    void Event_Close();
    void Event_SoundMute();
    void Event_Vibration();
    void Event_Language();
    // Bound to each language button with its ED::LanguageType value. A
    // language whose faces have not come yet waits for them, with the
    // figure of their download; the last pick counts.
    void Event_LanguageChanged(int index);
    void Event_MakerHomepage();
    void Event_Private();
    // The preferences and every save as one file for the player to keep.
    void Event_SaveToFile();
    // A file picked by the player replaces the progress whole, and the game
    // starts again on it; a file that is not a whole save changes nothing.
    void Event_LoadFromFile();

    // The name the saved file is offered under.
    static constexpr const char* kTransferFileName = "skyhop-save.json";
    // The picked file's answer: imported into the data folder and the game
    // restarted on it, or the message why not. Needs no popup: the options
    // may have closed by the time the player has picked.
    static void LoadPickedFile(std::optional<std::string> bytes);

    void OnExit() override;

private:
    static void drawSwitch(const SwitchLook& look, engine::Image* icon, engine::Image* track,
                           engine::Image* knob);
    void setUp_Labels();
    void setChangeLanguage(ED::LanguageType eType);
    engine::Routine coWaitForLanguage();
    // Every reference the prefab must set is set; a failed check names the missing ones.
    bool IsWired();
    void refreshScreenBehind();
};
