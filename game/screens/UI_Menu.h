#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

// A row of five big menu buttons, one per screen of the meta game. The
// current one is drawn larger and raised; choosing another slides and resizes
// the row so the new choice becomes the big one. No flow step drives it: it
// works wherever a scene places it and calls setUp.
class UI_Menu : public engine::Behaviour {
public:
    enum class MenuType : uint8_t { Story = 0, Gallery = 1, InGame = 2, Gacha = 3, Inventory = 4, End = 5 };
    static constexpr int kCount = static_cast<int>(MenuType::End);

    // The layout, in interface units.
    static constexpr engine::Vector2 kSizeCurrent{288.f, 404.f};
    static constexpr engine::Vector2 kSizeOther{198.f, 346.f};
    static constexpr float kFirstX = -440.f;
    static constexpr float kFirstXCurrent = -395.f;
    // To a button that is current or follows the current one; to any other.
    static constexpr float kStepWide = 243.f;
    static constexpr float kStepNarrow = 198.f;
    static constexpr float kYCurrent = 60.f;
    static constexpr float kYOther = 0.f;

    UI_Menu() = default;
    UI_Menu(const UI_Menu& other) = default;

    // The buttons, in MenuType order.
    std::array<engine::Ref<engine::RectTransform>, kCount> m_rectTrnBtn;
    // The icon on the play button.
    engine::Ref<engine::Image> m_imgInGameIcon;
    // Seconds one slide between two layouts lasts.
    float m_fMenuChangeTime = 0.1f;
    std::array<bool, kCount> m_bIsAnim{};
    // Each button's background, gathered by setUp.
    std::array<engine::Ref<engine::Image>, kCount> m_imgBtn;
    // The running layout change; empty when none runs.
    engine::RoutineHandle m_coMenuChange;
    MenuType m_eMenu = MenuType::InGame;

    // Where button `index` sits and how large it is when `current` is the current entry.
    static engine::Vector2 getPosition(int index, MenuType current);
    static engine::Vector2 getSize(int index, MenuType current);

    void setUp();
    // Places the bar at once for that entry.
    void setPlayMenu(MenuType eType);
    // After a language change: the play icon follows the language.
    void setRefresh();
    void setMenuIcon(MenuType eType);
    void setMenuSize(MenuType eType, bool bIsBgChange, bool bIsSizeChange);
    // Slides to that entry; nothing when it is the current one.
    void setFlow(MenuType eType);
    bool IsChanging() const;

    void Event_Story();
    void Event_Gallery();
    void Event_InGame_Start();
    void Event_Gacha();
    void Event_Inventory();

private:
    engine::Routine coPlayMenu(MenuType eType);
    engine::Routine coProcessChange(int index, engine::Ref<engine::RectTransform> rect,
                                    engine::Vector2 position, engine::Vector2 size);
    // Every handler but play's: a flow request for another entry, unless a slide runs.
    void requestFlow(MenuType eType);

    // The slides of the running change, so that a new change stops them.
    std::array<engine::RoutineHandle, kCount> m_coSlide{};
};
