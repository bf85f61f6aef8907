#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/AtlasHold.h"
#include "engine/render/TextureLoader.h"
#include "game/base/ED.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteAtlas;
class Texture;
}  // namespace engine

// The process-wide state through which the scenes hand control to one another.
// It lives for the whole process and no scene load resets it. Only the main
// thread reads or writes it, so nothing here is locked; the fields are public
// and written directly by the code that owns each of them.
class GLOBAL {
public:
    GLOBAL() = delete;

    // The aspect class of the screen, which picks layouts that differ by shape.
    enum class ScreenRatio : int32_t {
#define GLOBAL_SCREEN_RATIO(X) X(Default, 0) X(Pad, 1) X(IPhoneX, 2) X(GalaxyNote, 3) X(GalaxyTab, 4)
        GLOBAL_SCREEN_RATIO(SKYHOP_ENUM_VALUE)
    };

    // Development reset: when true, the first scene wipes every preference and
    // save file before loading. Nothing sets it at run time.
    static inline bool bIsAllDataInit = false;
    // A screen change is under way; the back key does nothing meanwhile.
    static inline bool bIsSceneMove = false;
    // The back key is allowed (the gallery holds it off during an unlock).
    static inline bool bIsBackKey = true;
    // The scene the process was launched in; End until the first scene starts.
    static inline ED::StartType eStartType = ED::StartType::End;
    // The play scene is paused.
    static inline bool bIsPause = false;
    // The screen the player is in; None means no scene has started yet, so a
    // scene that sees it was launched directly and loads everything itself.
    static inline ED::FlowState eFlowState = ED::FlowState::None;
    // Phase of play; kept across scene loads, each run sets Ready first.
    static inline ED::InGameState eInGameState = ED::InGameState::None;
    // Score thresholds of the difficulty grades: a run is in the grade of the
    // first threshold its score does not exceed.
    static inline std::array<int32_t, 5> list_Grade = {30, 90, 150, 210, 999999999};
    // Half-height of the play scene's front camera, in world units.
    static inline float fCamSize = 13.0f;
    // Set from GetScreenRatio() by the managers of the main and play scenes.
    static inline ScreenRatio eScreenRatio = ScreenRatio::Default;

    // The aspect class of the device's current screen.
    static ScreenRatio GetScreenRatio();
    // The aspect class of a screen of this size in pixels, either way up. A
    // size that is not positive (a minimised window) counts as Default.
    static ScreenRatio GetScreenRatio(int width, int height);

    // Opens the game's page in the application store, through the device (no
    // shell). The address is the "store_url" setting; nothing happens when it
    // is not set or not a web address.
    static void setPlay_Store();
    // The setting that holds each of the game's links. A deployment sets them
    // in settings.json; the game ships without addresses of its own.
    static constexpr std::string_view kStoreUrlKey = "store_url";
    static constexpr std::string_view kHomepageUrlKey = "maker_homepage_url";
    static constexpr std::string_view kPrivacyUrlKey = "privacy_policy_url";
    static constexpr std::string_view kPartnerUrlKey = "partner_homepage_url";
    // The web address a link setting holds; empty when it is missing, empty or
    // not a web address. A link without an address is not shown.
    static std::string getLinkUrl(std::string_view strSettingKey);
    static bool IsLinkSet(std::string_view strSettingKey) {
        return !getLinkUrl(strSettingKey).empty();
    }
    // Opens an http or https address in the browser through the device; any
    // other text (a file, another scheme, spaces) is refused and logged.
    // True when the device took it.
    static bool setOpenWebPage(std::string_view strUrl);
    // An http(s) address on one line without spaces or control bytes.
    static bool IsWebAddress(std::string_view strUrl);
    // The rewarded video. Nothing is shown: with the internet reachable the
    // video counts as watched to its end and cbSuccess runs, otherwise cbFail;
    // either runs before this returns. An empty callback is skipped.
    static void setOpenRewardAds(ED::RewardAdsType eType, engine::Delegate<void()> cbSuccess,
                                 engine::Delegate<void()> cbFail);

    // A new instance of the object at the resource path ("[Prefab]/skyhop_normal"),
    // made a child of goParent when one is given, at local zero with no
    // rotation and scale one, and active. Null when the path holds no object.
    static engine::GameObject* getObjectLoad(std::string_view strPath, engine::GameObject* goParent);

    // The atlases every scene that starts first needs, in this order: the
    // interface, the image fonts, the box skins and the gallery pictures.
    static constexpr std::array<std::string_view, 4> kAtlasNames = {"Atlas_Main", "Atlas_Font", "Atlas_Box",
                                                                    "Atlas_Picture"};
    // The atlases any scene may draw at any moment (the interface, the image
    // fonts, the popups): the game holds them from its loading to its end.
    static constexpr std::array<std::string_view, 3> kSharedAtlasNames = {"Atlas_Main", "Atlas_Font",
                                                                          "Atlas_Popup"};
    // Loads the four atlases above; each is read from disk only once per process.
    // The shared ones are held from now on and start decoding on worker
    // threads at once (when anything is drawn); the others wait for a scene
    // that holds them.
    static void loadAtlas();
    // The atlases the scene of that name draws from besides the shared ones;
    // empty for a scene the game does not know (the demo scenes).
    static std::span<const std::string_view> getSceneAtlas(std::string_view strScene);
    // Holds the scene's atlases (getSceneAtlas) on goRoot for as long as it
    // lives: the scene's root, so that they go with the scene.
    static void setSceneAtlasHold(engine::GameObject* goRoot, std::string_view strScene);
    // A hold on the atlas "[Atlas]/<strName>", loaded on first use; empty when
    // the resource folder holds no such atlas.
    static engine::AtlasHold getAtlasHold(std::string_view strName);
    // The loaded atlas one of whose pages is that texture; null for another texture.
    static std::shared_ptr<engine::SpriteAtlas> getAtlasOf(const engine::Texture* texture);
    // Every atlas the game draws from, the four above and the sprite manager's,
    // loaded and their pixels decoded and uploaded over the coming frames (the
    // boot's benchmark times it). Those no scene holds go again at the next
    // scene change: the game itself holds what each scene needs instead.
    static std::shared_ptr<engine::TextureLoader::Request> preloadAtlas();
    // True when the atlas "[Atlas]/<strName>" is loaded, now or before. False
    // when the resource folder holds no such atlas; nothing is remembered
    // then, so a later call looks for it again.
    static bool setAtlasLoad(std::string_view strName);
    // The sprite of that name in a loaded atlas; null when the atlas is not
    // loaded (nothing is loaded here) or has no such sprite.
    static std::shared_ptr<engine::Sprite> getAtlas(std::string_view strAtlas, std::string_view strSpName);
    // The atlas "[Atlas]/<strName>", loaded on first use and shared from then
    // on; null when the resource folder holds no such atlas.
    static std::shared_ptr<engine::SpriteAtlas> getAtlasLoaded(std::string_view strName);
    // Lets go of every atlas loaded above, as a fresh process has none (a
    // game started again in the same process, as tests do).
    static void releaseAtlas();

private:
    // The shared atlases' holds, from loadAtlas to releaseAtlas.
    static inline std::vector<engine::AtlasHold> listSharedHold;
    // Loaded atlases by name, kept for the rest of the process. One the
    // sprite manager holds too ("InGame Atlas") is the same object, with one
    // texture: SpriteAtlas::Load gives one atlas per description file.
    static inline std::map<std::string, std::shared_ptr<engine::SpriteAtlas>, std::less<>> dicAtlas;
};

SKYHOP_ENUM_NAMES(GLOBAL::ScreenRatio, GLOBAL_SCREEN_RATIO)
#undef GLOBAL_SCREEN_RATIO
