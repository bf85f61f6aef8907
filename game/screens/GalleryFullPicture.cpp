/*
 * Shows one picture scaled to the view's width and reports back when it is closed. setPlay stores
 * the callback, sizes the picture and starts the zoom; setDisable undoes this, and Event_Close
 * leads there too.
 */
#include "game/screens/GalleryFullPicture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/UiDragZoom.h"

void GalleryFullPicture::setPlay(std::shared_ptr<engine::Sprite> sprite, engine::Delegate<void()> cbFinish) {
    gameObject()->SetActive(true);
    // Stored before the image check, so closing still runs it when no image is set.
    m_cbFinish = std::move(cbFinish);
    engine::Image* img = m_imgPicture.get();
    if (!img)
        return;
    img->SetSprite(std::move(sprite));
    img->SetNativeSize();
    auto* view = gameObject()->GetComponent<engine::RectTransform>();
    engine::RectTransform* rt = img->rectTransform();
    const engine::Vector2 native = rt->sizeDelta();
    // A 1000x500 picture in a view 800 wide becomes 800x400; the check keeps a zero width out of
    // the division.
    if (view && native.x > 0.f) {
        const float width = view->rect().width;
        rt->SetSizeDelta({width, native.y * width / native.x});
    }
    if (UiDragZoom* zoom = m_scrZoom.get())
        zoom->setUp(engine::Camera::main());
}

void GalleryFullPicture::setDisable() {
    if (UiDragZoom* zoom = m_scrZoom.get())
        zoom->setInit();
    if (engine::Image* img = m_imgPicture.get())
        img->SetSprite(nullptr);
    if (m_cbFinish) {
        // Taken out first: the callback may open the view again.
        engine::Delegate<void()> cb = std::move(m_cbFinish);
        m_cbFinish = nullptr;
        cb();
    }
    gameObject()->SetActive(false);
}

void GalleryFullPicture::Event_Close() {
    setDisable();
}

bool GalleryFullPicture::isEnable() const {
    return gameObject()->activeSelf();
}
