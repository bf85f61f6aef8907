/*
 * Binds one picture row to a gallery card and draws the player's progress on it. setUp picks the
 * frame whose object name equals the row's frame name, hides the others and takes the sizes from
 * it; setPlay then reads the progress again, covers the missing pieces and sets the sprite. The
 * frame index stored by setUp decides what the piece and mask getters answer, so setUp has to run
 * before them. Building a texture from the picture's pixels stands apart and changes nothing on
 * the card.
 */
#include "game/screens/GalleryItem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/profile/Account.h"
#include "game/screens/GalleryFrame.h"
#include "game/toolkit/SoundMgr.h"

// Keeps a copy, so the card goes on showing the state of its last refresh until setUp or setPlay
// runs again. Without a record for the row the copy is emptied.
void GalleryItem::refreshData() {
    const cPictureData* data = Account::Instance()->getPictureData(m_cRow.m_UniqueIndex);
    m_cData = data ? std::optional<cPictureData>(*data) : std::nullopt;
}

void GalleryItem::setUp(const PictureTableRow& cRow, int nPage,
                        engine::Delegate<void(GalleryItem*)> cbSelect) {
    m_cRow = cRow;
    m_nPageIndex = nPage;
    m_cbSelect = std::move(cbSelect);
    for (size_t i = 0; i < m_scrFrame.size(); ++i) {
        GalleryFrame* frame = m_scrFrame[i].get();
        if (!frame)
            continue;
        if (frame->gameObject()->name() != m_cRow.m_Frame) {
            frame->setUp(false);
            continue;
        }
        m_nFrameIndex = static_cast<int>(i);
        refreshData();
        frame->setUp(true);
        // The card takes the frame's whole size, the picture the size of the frame's inner area.
        auto* frameRect = frame->gameObject()->GetComponent<engine::RectTransform>();
        if (engine::RectTransform* card = rectTrn(); card && frameRect)
            card->SetSizeDelta(frameRect->rect().size());
        if (engine::Image* img = m_imgPicture.get(); img && frame->rectTrnArea())
            img->rectTransform()->SetSizeDelta(frame->rectTrnArea()->rect().size());
    }
}

GalleryFrame* GalleryItem::getFrame() const {
    if (m_nFrameIndex < 0 || m_nFrameIndex >= static_cast<int>(m_scrFrame.size()))
        return nullptr;
    return m_scrFrame[static_cast<size_t>(m_nFrameIndex)].get();
}

void GalleryItem::setPlay(bool m_isEff) {
    refreshData();
    GalleryFrame* frame = getFrame();
    // Without progress a null list goes in, which leaves every cover showing.
    if (frame)
        frame->setPlay(m_cData ? &m_cData->m_aryHavedPiece : nullptr);
    if (engine::Image* img = m_imgPicture.get())
        img->SetSprite(GLOBAL::getAtlas(m_cRow.m_Resources, m_cRow.m_FileName));
    if (!m_isEff && frame)
        frame->EnableLine(!isUnlock());
}

// A picture without a progress record counts as unfinished.
bool GalleryItem::isUnlock() const {
    return m_cData && m_cData->IsAllComplete();
}

engine::GameObject* GalleryItem::GetPieceObject(int nSlot) const {
    GalleryFrame* frame = getFrame();
    return frame ? frame->GetPieceObject(nSlot) : nullptr;
}

engine::RectTransform* GalleryItem::GetPieceMask() const {
    GalleryFrame* frame = getFrame();
    return frame ? frame->rectTrnArea() : nullptr;
}

void GalleryItem::Event_Select() {
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::ButtonClick, 1.f, false);
    if (m_cbSelect)
        m_cbSelect(this);
}

engine::Image* GalleryItem::GetImage() const {
    return m_imgPicture.get();
}

std::shared_ptr<engine::Sprite> GalleryItem::getSprite() const {
    engine::Image* img = m_imgPicture.get();
    return img ? img->sprite() : nullptr;
}

std::shared_ptr<engine::Texture> GalleryItem::getTexture() const {
    std::shared_ptr<engine::Sprite> sprite = getSprite();
    if (!sprite)
        return nullptr;
    std::vector<uint8_t> pixels = sprite->CopyPixels();
    if (pixels.empty()) {
        // The atlas on screen let go of its pixels once uploaded: saving is
        // rare, so the file is read again rather than kept in memory.
        auto atlas = engine::SpriteAtlas::Load("[Atlas]/" + m_cRow.m_Resources, true);
        std::shared_ptr<engine::Sprite> copy = atlas ? atlas->GetSprite(m_cRow.m_FileName) : nullptr;
        if (copy)
            pixels = copy->CopyPixels();
    }
    // Four bytes a pixel: a 200 by 100 picture needs exactly 80000 bytes. Fractions of a pixel are
    // cut off first, and a buffer of another length, an empty one included, gives null instead of
    // a texture.
    const engine::Rect r = sprite->textureRect();
    const int w = static_cast<int>(std::floor(r.width));
    const int h = static_cast<int>(std::floor(r.height));
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4u)
        return nullptr;
    return engine::Texture::FromPixels(w, h, std::move(pixels), m_cRow.m_FileName);
}

// Looked up on first use and kept; null while the object has no such component.
engine::RectTransform* GalleryItem::rectTrn() {
    if (!m_rectTrn)
        m_rectTrn = gameObject()->GetComponent<engine::RectTransform>();
    return m_rectTrn.get();
}
