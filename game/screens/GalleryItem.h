#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/profile/cPictureData.h"
#include "game/tables/PictureTableRow.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Texture;
}  // namespace engine
class GalleryFrame;

// One card of the gallery's carousel: a picture under the covers of its
// frame shape. Every frame shape sits on every card; the one the picture's
// row names is used and the others are hidden.
class GalleryItem : public engine::Behaviour {
public:
    GalleryItem() = default;
    GalleryItem(const GalleryItem& other) = default;

    std::vector<engine::Ref<GalleryFrame>> m_scrFrame;
    engine::Ref<engine::Image> m_imgPicture;
    PictureTableRow m_cRow;
    // The picture's progress, read again at every refresh; none before the first piece.
    std::optional<cPictureData> m_cData;
    engine::Ref<engine::RectTransform> m_rectTrn;
    engine::Delegate<void(GalleryItem*)> m_cbSelect;
    int m_nPageIndex = 0;
    int m_nFrameIndex = 0;

    void setUp(const PictureTableRow& cRow, int nPage, engine::Delegate<void(GalleryItem*)> cbSelect);
    // Covers from the progress and the picture's sprite; without the effect
    // also the outline, shown while the picture is unfinished.
    void setPlay(bool m_isEff);
    bool isUnlock() const;
    engine::GameObject* GetPieceObject(int nSlot) const;
    // The used frame's picture area: the shape that the reveal clips to.
    engine::RectTransform* GetPieceMask() const;
    GalleryFrame* getFrame() const;
    void Event_Select();

    engine::Image* GetImage() const;
    std::shared_ptr<engine::Sprite> getSprite() const;
    // A new texture holding the picture's own pixels at full size (whole
    // pixels), read again from the atlas file when its texture keeps none.
    std::shared_ptr<engine::Texture> getTexture() const;
    const PictureTableRow& PictureRow() const { return m_cRow; }
    const cPictureData* DATA() const { return m_cData ? &*m_cData : nullptr; }
    engine::RectTransform* rectTrn();
    int PageIndex() const { return m_nPageIndex; }

private:
    void refreshData();
};
