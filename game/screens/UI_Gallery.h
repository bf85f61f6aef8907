#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/AtlasHold.h"
#include "engine/render/TextureLoader.h"
#include "game/base/Singleton.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class TweenAlpha;
}  // namespace engine
class GalleryFullPicture;
class GalleryItem;
class UiText;

// The gallery: every picture of the picture table as a card in a carousel
// that wraps around at both ends. Tapping the current unfinished picture
// offers a random missing piece for gold or a piece coin and reveals it; the
// last piece plays the unlock; a finished picture opens full screen and can
// be saved to the device's album.
class UI_Gallery : public Singleton<UI_Gallery> {
public:
    UI_Gallery() = default;
    UI_Gallery(const UI_Gallery& other) = default;

    // The slide between two cards, in seconds.
    static constexpr float kMoveTime = 0.3f;
    // A release farther than this (interface units) from its press is a swipe.
    static constexpr float kSwipeDist = 30.f;
    // The gap between a card and its neighbour, in interface units.
    static constexpr float kCardGap = 100.f;
    // How much larger than the flying piece its white halo is.
    static constexpr float kPieceHaloScale = 1.05f;
    // The album the pictures are saved under, unless the settings name another.
    static constexpr std::string_view kDefaultAlbum = "skyhop";

    engine::Ref<engine::GameObject> m_goRoot;
    engine::Ref<engine::GameObject> m_goBottomRoot;
    engine::Ref<GalleryFullPicture> m_scrFullPicture;
    engine::Ref<UiText> m_scrGold;
    engine::Ref<UiText> m_scrPiece;
    engine::Ref<engine::GameObject> m_goBtnDownload;
    engine::Ref<engine::Text> m_txtPage;
    engine::Ref<engine::Text> m_txtPictureName;
    engine::Ref<engine::Text> m_txtPictureCaption;
    engine::Ref<engine::GameObject> m_goItemRoot;
    engine::Ref<engine::RectTransform> m_rectTrnMoveItem;
    engine::Ref<engine::GameObject> m_goItemBase;
    engine::Ref<engine::GameObject> m_goBlock;
    std::vector<engine::Ref<GalleryItem>> m_listItem;
    bool m_bIsPlay = false;
    engine::Vector2 m_v2StartPos;
    engine::RoutineHandle m_coMove;
    bool m_bIsTouchBlock = false;
    int m_nCurPage = 0;
    engine::Ref<GalleryItem> m_scrSelectItem;
    engine::Ref<engine::GameObject> obj_pieceEffect;
    engine::Ref<engine::RectTransform> rt_pieceEffectMask;
    engine::Ref<engine::Image> img_eff_piece;
    engine::Ref<engine::Image> img_piece_mask;
    engine::Ref<engine::Image> img_picture;
    engine::Ref<engine::GameObject> obj_unlockEffect;
    std::array<engine::Ref<engine::ParticleSystem>, 2> ptc_unlockWhite;

    // Once, when the main scene starts: the cards.
    void setUp();
    void setEnable(bool bIsEnable);
    void setRefresh(bool _bIsAllItem);
    void setRefresh_Info(int k);
    // The back key while the gallery is the screen: the full view first.
    void Event_BackKey();

    void Event_Drag_Begin();
    void Event_Drag_End();
    void cbSelect(GalleryItem* item);
    void cbSelectResult(bool _bIsResult);
    void cbFullScreenFinish();
    void Event_ReturnHome();
    void Event_HomePage();
    void Event_Download();
    void cbDownloadResult(bool bIsSuccess, const std::string& strPath);

    // A release this far from its press (interface units) slides the
    // carousel; any nearer is a tap.
    static bool IsSwipe(engine::Vector2 v2From, engine::Vector2 v2To) {
        return (v2To - v2From).magnitude() > kSwipeDist;
    }

    // width(i) · 0.5 + width(j) · scaleX(j) · 0.5 + the gap, card i at full size.
    float getNextPos(int i, int j);
    int getCurPage() const { return m_nCurPage; }
    int getItemCount() const { return static_cast<int>(m_listItem.size()); }
    GalleryItem* getItem(int nPage) const;
    // A piece animation is under way (the blocker is up).
    bool IsPieceEffectPlaying() const { return m_bIsPieceEffect; }
    // The slot drawn by the last purchase; -1 before any.
    int getLastOpenedSlot() const { return m_nLastOpenedSlot; }
    // Holds the atlases the screen draws from (its own art, and the pages of
    // the pictures in view) and starts their decodes: asked for as the move
    // to the gallery begins, let go when the gallery closes, so the main
    // screen never keeps them.
    void setHold_Pictures();
    // Holds the picture pages of the card at nPage and its two neighbours,
    // the cards in view; with bIsKeep the pages held before stay too (a
    // slide, while the card leaving is still on screen).
    void setHold_PictureView(int nPage, bool bIsKeep);
    // Every texture the screen draws from (its own art and the pictures) is
    // decoded and on the device: opening the gallery then costs no frame.
    bool IsPicturesReady() const { return !m_preload || m_preload->done(); }
    // 0 to 1, the share of those textures ready; 1 when nothing was asked for.
    float getPicturesProgress() const { return m_preload ? m_preload->progress() : 1.f; }

    engine::Routine coProcessMove(bool bIsRight);
    engine::Routine coProcessOpenedPieceEffect(engine::Ref<GalleryItem> card, int nSlot);

private:
    void setCreateItem();
    void setBlock(bool bIsOn);
    void endPieceEffect();
    // The interface position of the first finger.
    static engine::Vector2 pointerUi();

    // The flying piece's outline: a white silhouette behind it and the cut
    // lines on it, made for one reveal and gone when the piece lands.
    void setCreatePieceEdge(GalleryItem* card, engine::Image* glow, engine::RectTransform* maskRt);
    void setPlacePieceEdge(float t);
    void setDestroyPieceEdge();

    // The steps of the piece reveal (coProcessOpenedPieceEffect), in order.
    // Places the glowing piece over its cover, the mask and the picture copy
    // under it; false (the reveal ended at once) when a part is missing.
    bool setPieceEffectStart(GalleryItem* card, int nSlot);
    void setPlaceGlow(engine::GameObject* cover, engine::Image* glow, engine::RectTransform* clip);
    void setPlaceMask(engine::Image* glow, engine::Image* mask);
    void setCreatePictureCopy(GalleryItem* card, engine::RectTransform* maskRt);
    engine::Routine coPieceGlowIn();
    engine::Routine coPieceFlyIn();
    void setPieceLanded(GalleryItem* card);
    void setFirstPictureAchievement();
    engine::Routine coUnlockFlash(engine::Ref<GalleryItem> card);
    engine::Routine coUnlockBurst();
    // The picture copy under the mask, later the white flash.
    void setDestroyPictureCopy();

    // Asks the texture loader for the screen's textures, decoded on its
    // workers while the main screen shows.
    void setPreload();

    bool m_bIsPieceEffect = false;
    std::shared_ptr<engine::TextureLoader::Request> m_preload;
    // The picture pages in view. A copy of the screen holds none until it
    // is enabled itself.
    struct PictureHolds {
        std::vector<engine::AtlasHold> list;
        PictureHolds() = default;
        PictureHolds(const PictureHolds&) {}
        PictureHolds& operator=(const PictureHolds&) = delete;
    };
    PictureHolds m_listPictureHold;
    engine::Ref<engine::Image> m_imgPieceHalo;
    engine::Ref<engine::Image> m_imgPieceEdge;
    int m_nLastOpenedSlot = -1;
    engine::RoutineHandle m_coPieceEffect;
};
