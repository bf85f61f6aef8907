#include "game/screens/UI_Gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/render/AtlasHolder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/base/GameFlow.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
#include "game/screens/GalleryFrame.h"
#include "game/screens/GalleryFullPicture.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/Popup_Msg.h"
#include "game/screens/Popup_UsePiece.h"
#include "game/screens/UiText.h"
#include "game/services/SocialController.h"
#include "game/tables/PieceTableRow.h"
#include "game/tables/TableData.h"
#include "game/toolkit/InputMgr.h"
#include "game/toolkit/SoundMgr.h"

namespace {

void PlayFX(ED::SoundType eType, float fVolume = 1.f, bool bIsLoop = false) {
    SoundMgr::Instance()->setPlay_FX(eType, fVolume, bIsLoop);
}

engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

float Anchored(GalleryItem* item) {
    engine::RectTransform* rt = item ? item->rectTrn() : nullptr;
    return rt ? rt->anchoredPosition().x : 0.f;
}

// Activates the card as well as placing it. Cards are created inactive, so one stays hidden until
// setCreateItem or coProcessMove brings it here; a card without a rect is left as it was.
void Place(GalleryItem* item, float x, float scale) {
    engine::RectTransform* rt = item ? item->rectTrn() : nullptr;
    if (!rt)
        return;
    rt->transform()->SetLocalScale({scale, scale, 1.f});
    rt->SetAnchoredPosition({x, 0.f});
    item->gameObject()->SetActive(true);
}

float MoveTowardsScale(float current, float target, float step) {
    return engine::Mathf::MoveTowards(current, target, step);
}

}  // namespace

// A page out of range gives nullptr, so callers test the result instead of checking the range
// themselves.
GalleryItem* UI_Gallery::getItem(int nPage) const {
    if (nPage < 0 || nPage >= getItemCount())
        return nullptr;
    return m_listItem[static_cast<size_t>(nPage)].get();
}

// Gives the pointer in the UI's coordinates rather than the screen's, so the swipe length compared
// with kSwipeDist is in UI units.
engine::Vector2 UI_Gallery::pointerUi() {
    const engine::Vector3 p = InputMgr::Instance()->getPointPos(0);
    return InputMgr::getScreenPosToUguiPos({p.x, p.y});
}

void UI_Gallery::setUp() {
    // The screen starts hidden, where a search of the scene does not find it:
    // whoever sets it up makes it the instance the back key and the flow reach.
    singleton = this;
    // The scene's wiring is checked once, here; the screen relies on it from then on.
    // It wakes only when first shown, after this: its wiring is checked here.
    // A gallery that fails it creates no cards, and the main screen does not
    // open a gallery without cards.
    if (!RequireReferences(
            {ENGINE_REF(m_goRoot),           ENGINE_REF(m_goBottomRoot),    ENGINE_REF(m_scrFullPicture),
             ENGINE_REF(m_scrGold),          ENGINE_REF(m_scrPiece),        ENGINE_REF(m_goBtnDownload),
             ENGINE_REF(m_txtPage),          ENGINE_REF(m_txtPictureName),  ENGINE_REF(m_txtPictureCaption),
             ENGINE_REF(m_goItemRoot),       ENGINE_REF(m_rectTrnMoveItem), ENGINE_REF(m_goItemBase),
             ENGINE_REF(m_goBlock),          ENGINE_REF(obj_pieceEffect),   ENGINE_REF(rt_pieceEffectMask),
             ENGINE_REF(img_eff_piece),      ENGINE_REF(img_piece_mask),    ENGINE_REF(obj_unlockEffect),
             ENGINE_REF(ptc_unlockWhite[0]), ENGINE_REF(ptc_unlockWhite[1])}))
        return;
    setCreateItem();
}

void UI_Gallery::setCreateItem() {
    engine::GameObject* base = m_goItemBase.get();
    engine::GameObject* root = m_goItemRoot.get();
    base->SetActive(false);
    m_listItem.clear();
    const std::vector<const PictureTableRow*> rows = TableData::getPictureRow();
    for (size_t k = 0; k < rows.size(); ++k) {
        // The pictures load with the gallery, not with the game.
        GLOBAL::setAtlasLoad(rows[k]->m_Resources);
        engine::GameObject* go = engine::Instantiate(base, root->transform());
        go->transform()->SetLocalEulerAngles(engine::Vector3::zero());
        go->transform()->SetLocalPosition(engine::Vector3::zero());
        go->transform()->SetLocalScale(engine::Vector3::one());
        char name[32];
        std::snprintf(name, sizeof name, "Item_%02zu", k);
        go->SetName(name);
        go->SetActive(false);
        auto* item = go->GetComponent<GalleryItem>();
        if (!item)
            continue;
        item->setUp(*rows[k], static_cast<int>(k), engine::Bind(this, &UI_Gallery::cbSelect));
        m_listItem.emplace_back(item);
    }
    const int n = getItemCount();
    if (n < 3) {
        // The carousel lays out a first card, its right neighbour and the last card.
        engine::Debug::LogError("UI_Gallery: {} pictures; the gallery needs at least three", n);
        for (int i = 0; i < n; ++i)
            Place(getItem(i), i == 0 ? 0.f : getNextPos(0, i), i == 0 ? 1.f : 0.5f);
        m_nCurPage = 0;
        if (n > 0)
            setRefresh_Info(0);
        return;
    }
    Place(getItem(0), 0.f, 1.f);
    if (engine::RectTransform* rt = getItem(1)->rectTrn())
        rt->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
    Place(getItem(1), getNextPos(0, 1), 0.5f);
    if (engine::RectTransform* rt = getItem(n - 1)->rectTrn())
        rt->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
    Place(getItem(n - 1), -getNextPos(0, n - 1), 0.5f);
    m_nCurPage = 0;
    setRefresh_Info(0);
}

void UI_Gallery::setHold_Pictures() {
    engine::AtlasHolder* holder = gameObject()->GetComponent<engine::AtlasHolder>();
    if (!holder)
        holder = gameObject()->AddComponent<engine::AtlasHolder>();
    // The pictures' atlases are held a page at a time (the cards in view);
    // everything else the screen draws, whole.
    std::vector<const engine::SpriteAtlas*> pictures;
    for (const auto& item : m_listItem)
        if (item)
            if (auto atlas = GLOBAL::getAtlasLoaded(item->PictureRow().m_Resources))
                pictures.push_back(atlas.get());
    if (engine::GameObject* root = m_goRoot.get())
        for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true))
            if (const auto& sprite = image->sprite())
                if (auto atlas = GLOBAL::getAtlasOf(sprite->texture());
                    atlas && std::find(pictures.begin(), pictures.end(), atlas.get()) == pictures.end())
                    holder->Hold(atlas);
    setHold_PictureView(m_nCurPage, false);
    setPreload();
}

void UI_Gallery::setHold_PictureView(int nPage, bool bIsKeep) {
    const int n = getItemCount();
    std::vector<engine::AtlasHold> holds;
    for (int k : {nPage - 1, nPage, nPage + 1}) {
        GalleryItem* item = n > 0 ? getItem(((k % n) + n) % n) : nullptr;
        if (!item)
            continue;
        if (auto atlas = GLOBAL::getAtlasLoaded(item->PictureRow().m_Resources))
            if (engine::AtlasHold hold = atlas->HoldSprite(item->PictureRow().m_FileName))
                holds.push_back(std::move(hold));
    }
    // The new holds come first, so a page in both is never let go between.
    if (bIsKeep)
        for (engine::AtlasHold& hold : m_listPictureHold.list)
            holds.push_back(std::move(hold));
    m_listPictureHold.list = std::move(holds);
}

void UI_Gallery::setPreload() {
    std::vector<std::shared_ptr<engine::Texture>> textures;
    auto add = [&textures](const std::shared_ptr<engine::Texture>& texture) {
        if (texture && std::find(textures.begin(), textures.end(), texture) == textures.end())
            textures.push_back(texture);
    };
    if (auto* holder = gameObject()->GetComponent<engine::AtlasHolder>())
        for (const auto& page : holder->heldPages())
            add(page);
    for (const engine::AtlasHold& hold : m_listPictureHold.list)
        add(hold.atlas()->pages()[hold.page()]);
    m_preload = engine::TextureLoader::Preload(textures);
}

// Gives the distance to leave between card i and its neighbour j. Card i counts at full width
// whatever its scale, because it is the middle card or about to become it, while card j counts at
// its present scale. With cards 600 wide and j at half scale, that is 300 + 150 plus kCardGap.
float UI_Gallery::getNextPos(int i, int j) {
    GalleryItem* a = getItem(i);
    GalleryItem* b = getItem(j);
    engine::RectTransform* ra = a ? a->rectTrn() : nullptr;
    engine::RectTransform* rb = b ? b->rectTrn() : nullptr;
    if (!ra || !rb)
        return 0.f;
    return ra->rect().width * 0.5f + rb->rect().width * rb->transform()->localScale().x * 0.5f + kCardGap;
}

void UI_Gallery::setEnable(bool bIsEnable) {
    if (bIsEnable) {
        setHold_Pictures();
        m_bIsPlay = true;
        m_scrFullPicture->setDisable();
        m_goBottomRoot->SetActive(true);
        setBlock(false);
        setRefresh(true);
        PlayFX(ED::SoundType::BGM_Gallery, 1.f, true);
    } else {
        m_bIsPlay = false;
        SoundMgr::Instance()->setStop_FX(ED::SoundType::BGM_Gallery, 1.f);
        // The pictures go before the main screen's next frame is drawn.
        if (auto* holder = gameObject()->GetComponent<engine::AtlasHolder>())
            holder->ReleaseAll();
        m_listPictureHold.list.clear();
        m_preload.reset();
    }
    // The main screen hides the gallery before it sets it up, before the
    // wiring is checked: this one guard stays.
    if (engine::GameObject* root = m_goRoot.get())
        root->SetActive(bIsEnable);
}

void UI_Gallery::setRefresh(bool _bIsAllItem) {
    const Account* account = Account::Instance();
    m_scrGold->setText(account->m_nGold);
    m_scrPiece->setText(account->m_nPCoin);
    if (!_bIsAllItem)
        return;
    for (const auto& item : m_listItem)
        if (item)
            item->setPlay(false);
}

void UI_Gallery::setRefresh_Info(int k) {
    GalleryItem* item = getItem(k);
    if (item) {
        const PictureTableRow& row = item->PictureRow();
        m_txtPictureName->SetText(TableData::getItemStrData(row.m_NameIndex).value_or(""));
        m_txtPictureCaption->SetText(TableData::getItemStrData(row.m_InfoIndex).value_or(""));
    }
    m_txtPage->SetText(std::to_string(k + 1) + " / " + std::to_string(getItemCount()));
    // The save button belongs to the full view of a finished picture.
    m_goBtnDownload->SetActive(false);
}

void UI_Gallery::setBlock(bool bIsOn) {
    m_goBlock->SetActive(bIsOn);
}

// Peels off one layer per press: nothing happens during a reveal, an open full view is closed, and
// only then does the key leave the gallery.
void UI_Gallery::Event_BackKey() {
    if (m_bIsPieceEffect)
        return;
    GalleryFullPicture* full = m_scrFullPicture.get();
    if (full && full->isEnable()) {
        full->setDisable();
        return;
    }
    Event_ReturnHome();
}

void UI_Gallery::Event_Drag_Begin() {
    if (!m_bIsPlay)
        return;
    // While this is set cbSelect ignores taps, so a drag that starts on a card does not also
    // select it.
    m_bIsTouchBlock = true;
    m_v2StartPos = pointerUi();
}

void UI_Gallery::Event_Drag_End() {
    if (m_bIsPlay && !IsRoutineRunning(m_coMove) && getItemCount() > 0) {
        const engine::Vector2 end = pointerUi();
        if (IsSwipe(m_v2StartPos, end)) {
            // A swipe to the left, or straight up or down, brings the next card on the right.
            m_coMove = StartRoutine(coProcessMove(!(end.x > m_v2StartPos.x)));
            return;
        }
    }
    m_bIsTouchBlock = false;
}

void UI_Gallery::cbSelect(GalleryItem* item) {
    if (m_bIsTouchBlock || !item)
        return;
    const int n = getItemCount();
    const int tapped = item->PageIndex();
    if (tapped != m_nCurPage) {
        bool bIsRight;
        if (tapped == 0 && m_nCurPage == n - 1)
            bIsRight = true;
        else if (m_nCurPage != 0)
            bIsRight = m_nCurPage < tapped;
        else
            bIsRight = tapped != n - 1;
        m_bIsTouchBlock = true;
        StartRoutine(coProcessMove(bIsRight));
        return;
    }
    m_scrSelectItem = item;
    if (item->DATA() && item->DATA()->IsAllComplete()) {
        m_goBottomRoot->SetActive(false);
        m_scrFullPicture->setPlay(item->getSprite(), engine::Bind(this, &UI_Gallery::cbFullScreenFinish));
        m_goBtnDownload->SetActive(true);
        return;
    }
    if (auto* popup = UIPopupMgr::Instance()->setShowPopup<Popup_UsePiece>(PopupType::UsePiece)) {
        popup->setPlay(engine::Bind(this, &UI_Gallery::cbSelectResult));
    }
}

void UI_Gallery::cbFullScreenFinish() {
    m_goBottomRoot->SetActive(true);
    m_goBtnDownload->SetActive(false);
}

void UI_Gallery::cbSelectResult(bool _bIsResult) {
    GalleryItem* card = m_scrSelectItem.get();
    m_scrSelectItem = nullptr;
    if (!_bIsResult)
        return;
    // Paid for, but no piece to give (the card went, or the picture has no
    // missing piece after all): the price goes back.
    Account* account = Account::Instance();
    if (!card) {
        account->setRefundPiece();
        return;
    }
    const int pictureIndex = card->PictureRow().m_UniqueIndex;
    int slot = 0;
    if (const cPictureData* data = card->DATA()) {
        std::vector<int> missing;
        for (size_t i = 0; i < data->m_aryHavedPiece.size(); ++i)
            if (data->m_aryHavedPiece[i] == 0)
                missing.push_back(static_cast<int>(i));
        if (missing.empty()) {
            account->setRefundPiece();
            return;
        }
        slot = missing[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(missing.size())))];
    } else {
        const int n = static_cast<int>(TableData::getPieceRowList(pictureIndex).size());
        if (n <= 0) {
            account->setRefundPiece();
            return;
        }
        slot = engine::Random::Range(0, n);
    }
    const PieceTableRow* row = TableData::getPieceRow(pictureIndex, slot);
    if (!row) {
        engine::Debug::LogError("UI_Gallery: picture {} has no piece in slot {}", pictureIndex, slot);
        account->setRefundPiece();
        return;
    }
    if (!account->setRewardPieceComplete(*row)) {
        account->setRefundPiece();
        return;
    }
    m_nLastOpenedSlot = slot;
    // The block and the back key go at once, before the routine's first frame.
    m_bIsPieceEffect = true;
    GLOBAL::bIsBackKey = false;
    setBlock(true);
    m_coPieceEffect = StartRoutine(coProcessOpenedPieceEffect(engine::Ref<GalleryItem>(card), slot));
}

// Releases the locks that cbSelectResult and the reveal set. The routine's three ways out all pass
// through here; a new one must too, or the cards stay blocked and the back key stays off.
void UI_Gallery::endPieceEffect() {
    setRefresh_Info(m_nCurPage);
    setBlock(false);
    GLOBAL::bIsBackKey = true;
    m_bIsPieceEffect = false;
}

engine::Routine UI_Gallery::coProcessMove(bool bIsRight) {
    co_await engine::NextFrame();
    const int n = getItemCount();
    if (n == 0) {
        m_bIsTouchBlock = false;
        m_coMove = {};
        co_return;
    }
    int current = m_nCurPage;
    int m = 0;
    int p = current;
    if (bIsRight) {
        current = (current + 1) % n;
        m = (current + 1) % n;
        p = current - 1 < 0 ? n - 1 : current - 1;
    } else {
        current = current - 1 < 0 ? n - 1 : current - 1;
        m = current - 1 < 0 ? n - 1 : current - 1;
        p = current + 1 >= n ? 0 : current + 1;
    }
    m_nCurPage = current;
    // The card coming into view is held from now; the one going out of it
    // until the slide ends.
    setHold_PictureView(current, true);
    GalleryItem* cur = getItem(current);
    GalleryItem* next = getItem(m);
    GalleryItem* prev = getItem(p);
    if (engine::RectTransform* rt = next->rectTrn())
        rt->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
    const float offset = getNextPos(current, m);
    Place(next, Anchored(cur) + (bIsRight ? offset : -offset), 0.5f);

    engine::RectTransform* container = m_rectTrnMoveItem.get();
    const float target = -Anchored(cur);
    float remaining = kMoveTime;
    const float slideSpeed =
        container ? std::fabs(container->anchoredPosition().x - target) / kMoveTime : 0.f;
    const float zoomSpeed = 0.5f / kMoveTime;
    engine::Ref<GalleryItem> curRef(cur), prevRef(prev);
    while (true) {
        co_await engine::EndOfFrame();
        const float dt = engine::Time::deltaTime();
        if (GalleryItem* c = curRef.get(); c && c->rectTrn()) {
            const float s = MoveTowardsScale(c->rectTrn()->transform()->localScale().x, 1.f, zoomSpeed * dt);
            c->rectTrn()->transform()->SetLocalScale({s, s, 1.f});
        }
        if (GalleryItem* q = prevRef.get(); q && q->rectTrn() && q != curRef.get()) {
            const float s = MoveTowardsScale(q->rectTrn()->transform()->localScale().x, 0.5f, zoomSpeed * dt);
            q->rectTrn()->transform()->SetLocalScale({s, s, 1.f});
        }
        if (container)
            container->SetAnchoredPosition(
                {engine::Mathf::MoveTowards(container->anchoredPosition().x, target, slideSpeed * dt), 0.f});
        remaining -= dt;
        if (remaining <= 0.f)
            break;
    }
    if (container && curRef && curRef->rectTrn())
        container->SetAnchoredPosition(curRef->rectTrn()->anchoredPosition() * -1.f);
    setHold_PictureView(current, false);
    setRefresh_Info(current);
    m_coMove = {};
    m_bIsTouchBlock = false;
}

// Builds the two helpers that make the flying piece stand out, both invisible at first. The mask
// must already have its sprite and resting pose, because the edge keeps its world position when it
// moves under it. A card without a frame or line gets the halo alone.
void UI_Gallery::setCreatePieceEdge(GalleryItem* card, engine::Image* glow, engine::RectTransform* maskRt) {
    setDestroyPieceEdge();
    // The halo: the piece's own silhouette in white, a little larger, behind
    // the flying piece, so that its jigsaw outline stands out from the same
    // picture on the card beneath.
    engine::GameObject* halo = engine::Instantiate(glow->gameObject(), maskRt->transform()->parent());
    halo->SetName("Piece_Halo");
    // Taking the mask's own index puts the halo just before it among the siblings, and so behind
    // it when drawn.
    halo->transform()->SetSiblingIndex(maskRt->transform()->GetSiblingIndex());
    halo->SetActive(false);
    m_imgPieceHalo = halo->GetComponent<engine::Image>();
    // The cut lines of the frame go with the picture under the mask: clipped
    // to the piece, they draw its edges where it meets the other pieces.
    GalleryFrame* frame = card ? card->getFrame() : nullptr;
    engine::GameObject* line = frame ? frame->obj_line.get() : nullptr;
    if (!line)
        return;
    // The copy is made beside the original so that it starts with the same pose, and only then
    // moves under the mask with that pose kept. As a child of the mask it follows the piece's
    // flight and lands exactly on the card's own lines.
    engine::GameObject* edge = engine::Instantiate(line, line->transform()->parent());
    edge->SetName("Piece_Edge");
    edge->transform()->SetPosition(line->transform()->position());
    edge->transform()->SetLocalScale(line->transform()->localScale());
    edge->transform()->SetParent(maskRt->transform(), true);
    edge->transform()->SetAsLastSibling();
    edge->SetActive(true);
    m_imgPieceEdge = edge->GetComponent<engine::Image>();
    if (m_imgPieceEdge)
        m_imgPieceEdge->SetAlpha(0.f);
}

void UI_Gallery::setPlacePieceEdge(float t) {
    if (engine::Image* edge = m_imgPieceEdge.get())
        edge->SetAlpha(t);
    engine::Image* halo = m_imgPieceHalo.get();
    engine::Image* mask = img_piece_mask.get();
    if (!halo)
        return;
    halo->gameObject()->SetActive(true);
    engine::Transform* ht = halo->transform();
    ht->SetPosition(mask->transform()->position());
    ht->SetRotation(mask->transform()->rotation());
    ht->SetLocalScale(mask->transform()->localScale() * kPieceHaloScale);
    halo->SetColor(engine::Color(1.f, 1.f, 1.f, t));
}

// Also runs at the start of setCreatePieceEdge, so helpers left from an earlier reveal are removed
// before new ones are made.
void UI_Gallery::setDestroyPieceEdge() {
    if (engine::Image* halo = m_imgPieceHalo.get())
        engine::Object::Destroy(halo->gameObject());
    if (engine::Image* edge = m_imgPieceEdge.get())
        engine::Object::Destroy(edge->gameObject());
    m_imgPieceHalo = nullptr;
    m_imgPieceEdge = nullptr;
}

// The reveal of a bought piece, in the order the player sees it: the piece
// glows where its cover was, the picture's piece flies in and lands, and
// the last piece of a picture plays the unlock. From the purchase to the
// end the screen is blocked and the back key does nothing.
engine::Routine UI_Gallery::coProcessOpenedPieceEffect(engine::Ref<GalleryItem> card, int nSlot) {
    GLOBAL::bIsBackKey = false;
    setBlock(true);
    if (!setPieceEffectStart(card.get(), nSlot))
        co_return;
    co_await engine::NextFrame();
    co_await coPieceGlowIn();
    co_await engine::Seconds(0.5f);
    co_await coPieceFlyIn();
    setPieceLanded(card.get());
    if (!card || !card->isUnlock()) {
        setDestroyPictureCopy();
        img_piece_mask->gameObject()->SetActive(false);
        endPieceEffect();
        co_return;
    }
    setFirstPictureAchievement();
    co_await engine::Seconds(1.f);
    co_await coUnlockFlash(card);
    co_await engine::Seconds(1.f);
    co_await coUnlockBurst();
    if (card)
        card->setPlay(false);
    co_await engine::Seconds(1.f);
    obj_unlockEffect->SetActive(false);
    ptc_unlockWhite[1]->transform()->SetLocalScale(engine::Vector3::one());
    endPieceEffect();
}

bool UI_Gallery::setPieceEffectStart(GalleryItem* card, int nSlot) {
    engine::GameObject* cover = card ? card->GetPieceObject(nSlot) : nullptr;
    engine::Image* glow = img_eff_piece.get();
    engine::Image* mask = img_piece_mask.get();
    engine::RectTransform* clip = rt_pieceEffectMask.get();
    if (!card || !cover) {
        // Without its pieces the reveal cannot play; the piece is already owned.
        engine::Debug::LogError("UI_Gallery: the piece effect is missing a part");
        if (card)
            card->setPlay(false);
        setRefresh(false);
        endPieceEffect();
        return false;
    }
    obj_pieceEffect->SetActive(true);
    if (auto* tween = obj_pieceEffect->GetComponent<engine::TweenAlpha>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    if (engine::RectTransform* area = card->GetPieceMask())
        clip->SetSizeDelta(area->rect().size() * card->rectTrn()->transform()->localScale().x);

    setPlaceGlow(cover, glow, clip);
    setPlaceMask(glow, mask);
    setCreatePictureCopy(card, mask->rectTransform());
    setCreatePieceEdge(card, glow, mask->rectTransform());
    return true;
}

void UI_Gallery::setPlaceGlow(engine::GameObject* cover, engine::Image* glow, engine::RectTransform* clip) {
    // The glowing piece takes the cover's exact place, then moves under the clip.
    engine::RectTransform* coverRt = RectOf(cover);
    auto* coverImg = cover->GetComponent<engine::Image>();
    engine::RectTransform* glowRt = glow->rectTransform();
    glow->gameObject()->SetActive(true);
    glow->SetSprite(coverImg ? coverImg->sprite() : nullptr);
    glowRt->transform()->SetParent(cover->transform(), false);
    glowRt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    glowRt->SetPivot(coverRt ? coverRt->pivot() : engine::Vector2(0.5f, 0.5f));
    glowRt->SetSizeDelta(coverRt ? coverRt->rect().size() : engine::Vector2(100.f, 100.f));
    glowRt->transform()->SetLocalPosition(engine::Vector3::zero());
    glowRt->transform()->SetLocalEulerAngles(engine::Vector3::zero());
    glowRt->transform()->SetLocalScale(engine::Vector3::one());
    glow->SetColor(engine::Color(1.f, 1.f, 1.f, 0.f));
    glowRt->transform()->SetParent(clip->transform(), true);
}

void UI_Gallery::setPlaceMask(engine::Image* glow, engine::Image* mask) {
    // The mask takes the glowing piece's shape and place, hidden until the piece flies in.
    engine::RectTransform* glowRt = glow->rectTransform();
    engine::RectTransform* maskRt = mask->rectTransform();
    mask->gameObject()->SetActive(false);
    maskRt->transform()->SetAsLastSibling();
    mask->SetSprite(glow->sprite());
    maskRt->SetPivot(glowRt->pivot());
    maskRt->SetSizeDelta(glowRt->sizeDelta());
    maskRt->transform()->SetPosition(glowRt->transform()->position());
    maskRt->transform()->SetRotation(glowRt->transform()->rotation());
    maskRt->transform()->SetLocalScale(glowRt->transform()->localScale());
}

void UI_Gallery::setCreatePictureCopy(GalleryItem* card, engine::RectTransform* maskRt) {
    // A copy of the card's picture under the mask, in the same place on
    // screen: only the piece's part of it shows.
    setDestroyPictureCopy();
    engine::Image* source = card->GetImage();
    if (!source)
        return;
    engine::GameObject* copy = engine::Instantiate(source->gameObject(), source->transform()->parent());
    copy->transform()->SetPosition(source->transform()->position());
    copy->transform()->SetLocalScale(source->transform()->localScale());
    copy->transform()->SetParent(maskRt->transform(), true);
    copy->SetActive(true);
    img_picture = copy->GetComponent<engine::Image>();
    if (img_picture)
        img_picture->SetColor(engine::Color(1.f, 1.f, 1.f, 0.f));
}

engine::Routine UI_Gallery::coPieceGlowIn() {
    PlayFX(ED::SoundType::Piece_Start, 0.5f);
    // Two thirds of a second.
    float t = 0.f;
    while (t < 1.f) {
        img_eff_piece->SetAlpha(t);
        t = std::min(1.f, t + 1.5f * engine::Time::deltaTime());
        co_await engine::NextFrame();
    }
    img_eff_piece->SetAlpha(1.f);
}

engine::Routine UI_Gallery::coPieceFlyIn() {
    img_piece_mask->gameObject()->SetActive(true);
    engine::Transform* mt = img_piece_mask->transform();
    const engine::Vector3 s0 = mt->localScale();
    const engine::Vector3 p0 = mt->position();
    // One world unit above, in the canvas's own units.
    const engine::Vector3 lift = mt->parent() ? mt->parent()->root()->TransformVector({0.f, 100.f, 0.f})
                                              : engine::Vector3(0.f, 100.f, 0.f);
    if (auto* tween = obj_pieceEffect->GetComponent<engine::TweenAlpha>())
        tween->PlayReverse();
    // Three times its size and a unit high, down onto its place in a seventh of a second.
    float t = 0.f;
    while (true) {
        img_piece_mask->transform()->SetLocalScale(engine::Vector3::Lerp(s0 * 3.f, s0, t));
        img_piece_mask->transform()->SetPosition(engine::Vector3::Lerp(p0 + lift, p0, t));
        if (img_picture)
            img_picture->SetAlpha(t);
        setPlacePieceEdge(t);
        if (t >= 1.f)
            break;
        co_await engine::NextFrame();
        t = std::min(1.f, t + 7.f * engine::Time::deltaTime());
    }
}

void UI_Gallery::setPieceLanded(GalleryItem* card) {
    PlayFX(ED::SoundType::Piece_Finish, 1.f);
    setDestroyPieceEdge();
    obj_pieceEffect->SetActive(false);
    img_eff_piece->gameObject()->SetActive(false);
    setRefresh(false);
    // The covers now leave the new piece open; the outline stays as it was.
    if (card)
        card->setPlay(true);
}

void UI_Gallery::setFirstPictureAchievement() {
    Account* account = Account::Instance();
    if (account->m_nAchievment_1Picture != 0)
        return;
    account->SetAchievment_1Picture_Save();
    SocialController* social = SocialController::Instance();
    social->SetAchievement(social->av_complete_picture);
}

engine::Routine UI_Gallery::coUnlockFlash(engine::Ref<GalleryItem> card) {
    PlayFX(ED::SoundType::Piece_Unlock, 1.f);
    obj_unlockEffect->SetActive(true);
    if (img_picture) {
        engine::RectTransform* white = img_picture->rectTransform();
        // The flash covers the whole picture area, not only the piece.
        white->transform()->SetParent(obj_unlockEffect->transform(), true);
        if (engine::Image* source = card ? card->GetImage() : nullptr) {
            white->transform()->SetPosition(source->transform()->position());
            white->transform()->SetLocalScale(card->rectTrn()->transform()->localScale());
        }
        img_picture->SetSprite(nullptr);
        img_picture->SetColor(engine::Color(1.f, 1.f, 1.f, 0.f));
    }
    img_piece_mask->gameObject()->SetActive(false);
    ptc_unlockWhite[0]->Play();
    // The white fades in over 0.3 s.
    float t = 0.f;
    while (t < 1.f) {
        t = std::min(1.f, t + 3.33f * engine::Time::deltaTime());
        if (img_picture)
            img_picture->SetAlpha(t);
        co_await engine::NextFrame();
    }
}

engine::Routine UI_Gallery::coUnlockBurst() {
    ptc_unlockWhite[1]->Play();
    // Over one second the second burst swells to fill the screen; the white
    // goes half-way through.
    float t = 0.f;
    bool bIsWhiteGone = false;
    float elapsed = 0.f;
    while (true) {
        const float s = engine::Mathf::Lerp(1.f, 1400.f, std::sin(t * 90.f * engine::Mathf::Deg2Rad));
        ptc_unlockWhite[1]->transform()->SetLocalScale({s, s, s});
        if (!bIsWhiteGone && elapsed >= 0.5f) {
            bIsWhiteGone = true;
            setDestroyPictureCopy();
        }
        if (t >= 1.f)
            break;
        co_await engine::NextFrame();
        const float dt = engine::Time::deltaTime();
        t = std::min(1.f, t + dt);
        elapsed += dt;
    }
    setDestroyPictureCopy();
}

void UI_Gallery::setDestroyPictureCopy() {
    if (engine::Image* copy = img_picture.get())
        engine::Object::Destroy(copy->gameObject());
    img_picture = nullptr;
}

void UI_Gallery::Event_ReturnHome() {
    PlayFX(ED::SoundType::ButtonClick);
    if (!GameFlow::Get().HasMainScreen()) {
        // The gallery shown on its own has no main screen to fade back to.
        GameFlow::Get().setFlow(ED::FlowState::Main, nullptr);
        return;
    }
    // One move at a time: a press while the fade in is still clearing waits.
    if (GLOBAL::bIsSceneMove)
        return;
    // The cards take no press while the fade covers them.
    setBlock(true);
    GameFlow::Get().setPlay_MoveFade(nullptr, ED::FlowState::None);
}

void UI_Gallery::Event_HomePage() {
    PlayFX(ED::SoundType::ButtonClick);
    GLOBAL::setOpenWebPage(GLOBAL::getLinkUrl(GLOBAL::kPartnerUrlKey));
}

void UI_Gallery::Event_Download() {
    if (m_bIsTouchBlock)
        return;
    PlayFX(ED::SoundType::ButtonClick);
    GalleryItem* item = getItem(m_nCurPage);
    if (!item)
        return;
    const std::string& file = item->PictureRow().m_FileName;
    // The saved name is the part between the first two underscores: "a_flower_01" gives "flower",
    // and "a_flower" gives "flower" too. A file name without an underscore leaves it empty.
    std::string name;
    if (size_t first = file.find('_'); first != std::string::npos) {
        const size_t second = file.find('_', first + 1);
        name = file.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    std::shared_ptr<engine::Texture> texture = item->getTexture();
    // With no texture or no device to save to, the player still gets an answer, through the same
    // failure message as a save that did not work.
    if (!texture || !engine::Device::IsSet()) {
        cbDownloadResult(false, "");
        return;
    }
    const std::string album = engine::Settings::Text("gallery_album", kDefaultAlbum);
    const engine::AlbumSaveResult result = engine::Device::Get().SavePictureToAlbum(
        album, name, texture->width(), texture->height(), texture->GetPixels());
    cbDownloadResult(result.success, result.path.string());
}

// Ends both the failed and the finished save. The path goes only to the log; the player sees a
// one-button message chosen by the result.
void UI_Gallery::cbDownloadResult(bool bIsSuccess, const std::string& strPath) {
    if (bIsSuccess)
        engine::Debug::Log("UI_Gallery: picture saved to {}", strPath);
    if (auto* msg = UIPopupMgr::Instance()->setShowPopup<Popup_Msg>(PopupType::Msg))
        msg->setPlay(bIsSuccess ? "Msg_Download_Success" : "Msg_Download_Failed",
                     ED::PopupMsgType::Btn_One_Ok);
}
