#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine
class UiDragZoom;

// A finished picture over the whole screen, as wide as the view. The view
// starts the picture's drag and zoom when it opens and stops it when it
// closes.
class GalleryFullPicture : public engine::Behaviour {
public:
    GalleryFullPicture() = default;
    GalleryFullPicture(const GalleryFullPicture& other) = default;

    engine::Ref<engine::Image> m_imgPicture;
    engine::Ref<UiDragZoom> m_scrZoom;
    // Runs when the view closes.
    engine::Delegate<void()> m_cbFinish;

    void setPlay(std::shared_ptr<engine::Sprite> sprite, engine::Delegate<void()> cbFinish);
    void setDisable();
    void Event_Close();
    bool isEnable() const;
};
