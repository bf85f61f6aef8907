#include "game/base/GLOBAL.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/render/AtlasHolder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "game/base/SpriteManager.h"

namespace {

// Two decimals, ties to the even neighbour, in double precision. Written out
// rather than left to the floating-point environment's rounding mode.
double RoundTwoDecimalsHalfEven(double value) {
    const double scaled = value * 100.0;
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole / 100.0;
}

}  // namespace

GLOBAL::ScreenRatio GLOBAL::GetScreenRatio() {
    const engine::DeviceServices& device = engine::Device::Get();
    return GetScreenRatio(device.screenWidth(), device.screenHeight());
}

GLOBAL::ScreenRatio GLOBAL::GetScreenRatio(int width, int height) {
    if (width <= 0 || height <= 0)
        return ScreenRatio::Default;
    // The class does not depend on how the device is held: long side over short side.
    if (width < height)
        std::swap(width, height);
    const float quotient = static_cast<float>(width) / static_cast<float>(height);
    const float ratio = static_cast<float>(RoundTwoDecimalsHalfEven(quotient));

    // The known shapes first, in this order, so that the tall phones at 2.16 and
    // 2.17 are not taken for the wide ones above 2.0.
    if (ratio == 1.6f)
        return ScreenRatio::GalaxyTab;
    if (ratio == 1.78f)
        return ScreenRatio::Default;
    if (ratio == 1.67f || ratio == 1.5f || ratio == 1.33f)
        return ScreenRatio::Pad;
    if (ratio == 2.17f || ratio == 2.16f)
        return ScreenRatio::IPhoneX;
    if (ratio == 1.25f)
        return ScreenRatio::Pad;
    return ratio >= 2.0f ? ScreenRatio::GalaxyNote : ScreenRatio::Default;
}

void GLOBAL::setPlay_Store() {
    const std::string url = getLinkUrl(kStoreUrlKey);
    if (url.empty()) {
        engine::Debug::LogWarning("No store page is set (setting \"store_url\")");
        return;
    }
    setOpenWebPage(url);
}

std::string GLOBAL::getLinkUrl(std::string_view strSettingKey) {
    std::string url = engine::Settings::Text(strSettingKey, "");
    return IsWebAddress(url) ? url : std::string();
}

bool GLOBAL::IsWebAddress(std::string_view strUrl) {
    auto startsWith = [strUrl](std::string_view scheme) {
        if (strUrl.size() <= scheme.size())
            return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(strUrl[i])) != scheme[i])
                return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    // One line of printable text: no spaces or control bytes that a browser
    // or the platform's opener could read as more than an address.
    for (unsigned char c : strUrl) {
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool GLOBAL::setOpenWebPage(std::string_view strUrl) {
    // The addresses are settings: anything but a web address (a file, another
    // program's scheme, an empty text) is not handed to the platform.
    if (!IsWebAddress(strUrl)) {
        engine::Debug::LogWarning("Not a web address, not opened (setting)");
        return false;
    }
    if (!engine::Device::Get().OpenURL(std::string(strUrl))) {
        engine::Debug::LogWarning("Web page could not be opened");
        return false;
    }
    return true;
}

void GLOBAL::setOpenRewardAds(ED::RewardAdsType /*eType*/, engine::Delegate<void()> cbSuccess,
                              engine::Delegate<void()> cbFail) {
    // Every purpose pays the same way; the caller knows what it asked for.
    // The callback is ours (taken by value), so it may reset whatever the
    // caller stored it in while it runs.
    engine::Delegate<void()> answer =
        engine::Device::Get().internetReachable() ? std::move(cbSuccess) : std::move(cbFail);
    if (answer)
        answer();
}

engine::GameObject* GLOBAL::getObjectLoad(std::string_view strPath, engine::GameObject* goParent) {
    engine::GameObject* go =
        engine::Prefabs::Instantiate(strPath, goParent ? goParent->transform() : nullptr);
    if (!go)
        return nullptr;
    engine::Transform* t = go->transform();
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalEulerAngles(engine::Vector3::zero());
    t->SetLocalScale(engine::Vector3::one());
    go->SetActive(true);
    return go;
}

void GLOBAL::loadAtlas() {
    // A missing atlas is logged by the loader; the others still load.
    for (std::string_view name : kAtlasNames)
        setAtlasLoad(name);
    if (!listSharedHold.empty())
        return;
    for (std::string_view name : kSharedAtlasNames)
        if (engine::AtlasHold hold = getAtlasHold(name))
            listSharedHold.push_back(std::move(hold));
}

std::span<const std::string_view> GLOBAL::getSceneAtlas(std::string_view strScene) {
    // What each scene draws from the moment it starts, so that its first
    // frame finds them on their way. The resting box creatures of the main
    // screen and the wipe are in the interface's atlas (the story animates
    // them and a run draws every box frame), and the main screen's character
    // in its own atlas, not the hero's of the runs.
    static constexpr std::array<std::string_view, 1> kBegin = {"Atlas_Begin"};
    static constexpr std::array<std::string_view, 2> kMain = {"Background Atlas", "Main Atlas"};
    static constexpr std::array<std::string_view, 5> kInGame = {"Background Atlas", "InGame Atlas",
                                                                "Unit Atlas", "Effect Atlas", "Atlas_Box"};
    static constexpr std::array<std::string_view, 5> kStory = {"Story Atlas", "Background Atlas",
                                                               "Unit Atlas", "Effect Atlas", "Atlas_Box"};
    if (strScene == "Begin")
        return kBegin;
    if (strScene == "Main")
        return kMain;
    if (strScene == "InGame")
        return kInGame;
    if (strScene == "Story")
        return kStory;
    return {};
}

void GLOBAL::setSceneAtlasHold(engine::GameObject* goRoot, std::string_view strScene) {
    if (!goRoot)
        return;
    auto* holder = goRoot->GetComponent<engine::AtlasHolder>();
    if (!holder)
        holder = goRoot->AddComponent<engine::AtlasHolder>();
    for (std::string_view name : getSceneAtlas(strScene))
        holder->Hold(getAtlasLoaded(name));
}

std::shared_ptr<engine::SpriteAtlas> GLOBAL::getAtlasOf(const engine::Texture* texture) {
    if (!texture)
        return nullptr;
    for (const auto& [name, atlas] : dicAtlas)
        for (const auto& page : atlas->pages())
            if (page.get() == texture)
                return atlas;
    return nullptr;
}

engine::AtlasHold GLOBAL::getAtlasHold(std::string_view strName) {
    std::shared_ptr<engine::SpriteAtlas> atlas = getAtlasLoaded(strName);
    return atlas ? atlas->Hold() : engine::AtlasHold();
}

std::shared_ptr<engine::TextureLoader::Request> GLOBAL::preloadAtlas() {
    loadAtlas();
    // Every page of every atlas: the boot has the time, and a page a scene
    // asks for later (another box skin) is then ready at its first draw.
    std::vector<std::shared_ptr<engine::Texture>> textures;
    auto add = [&textures](const engine::SpriteAtlas& atlas) {
        textures.insert(textures.end(), atlas.pages().begin(), atlas.pages().end());
    };
    for (std::string_view name : kAtlasNames)
        if (auto it = dicAtlas.find(name); it != dicAtlas.end())
            add(*it->second);
    for (const std::string& path : SpriteManager::AtlasPaths()) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (auto atlas = SpriteManager::Instance()->GetAtlas(name))
            add(*atlas);
    }
    return engine::TextureLoader::Preload(textures);
}

bool GLOBAL::setAtlasLoad(std::string_view strName) {
    if (dicAtlas.find(strName) != dicAtlas.end())
        return true;
    // Resident while a scene or a screen holds it: the game's atlases are
    // far more than a phone keeps on its device at once.
    std::shared_ptr<engine::SpriteAtlas> atlas = engine::SpriteAtlas::Load(
        "[Atlas]/" + std::string(strName), false, engine::SpriteAtlas::Residency::WhileHeld);
    if (!atlas)
        return false;
    dicAtlas.emplace(std::string(strName), std::move(atlas));
    return true;
}

std::shared_ptr<engine::SpriteAtlas> GLOBAL::getAtlasLoaded(std::string_view strName) {
    if (!setAtlasLoad(strName))
        return nullptr;
    return dicAtlas.find(strName)->second;
}

void GLOBAL::releaseAtlas() {
    listSharedHold.clear();
    dicAtlas.clear();
}

std::shared_ptr<engine::Sprite> GLOBAL::getAtlas(std::string_view strAtlas, std::string_view strSpName) {
    auto it = dicAtlas.find(strAtlas);
    if (it == dicAtlas.end())
        return nullptr;
    return it->second->GetSprite(strSpName);
}
